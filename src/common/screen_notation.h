// Screen scripts written in their own notation and compiled to bytes at
// compile time, so every text of a screen can be read as it is shown.
//
//   SCREEN_SCRIPT(R"([CLS] [A=1E] "Text" [22] [B3] [NL] [STAY])")
//
// Items, separated by blanks: "text" (printable bytes, no double quote),
// [XX] (the byte XX, hexadecimal; [22] is the double quote), [A=XX] (FFh XX:
// set the attribute), [CLS] (FEh), [HOME] (FDh), [NL] (0Dh), [DOWN] (ECh),
// [UP] (EDh), [LEFT] (EAh), [RIGHT] (EBh), [STAY] (FCh). The result ends with
// a NUL byte. A malformed script does not compile.
//
// Header only and evaluated by the compiler: it adds no code to a program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace notation {

template <size_t N>
struct Source {
  char text[N] = {};
  consteval Source(const char (&source)[N]) {  // NOLINT: implicit by design
    for (size_t i = 0; i < N; ++i) text[i] = source[i];
  }
};

// Not constexpr: reaching it while compiling a script stops the compilation.
void MalformedScreenScript();

consteval int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  MalformedScreenScript();
  return 0;
}

consteval bool Named(const char* item, size_t length, const char* name) {
  size_t i = 0;
  for (; i < length; ++i)
    if (name[i] != item[i]) return false;
  return name[i] == '\0';
}

// Compiles `text` (length `n`, NUL not counted) into `out`; returns the
// number of bytes, the terminating NUL not counted. With `out` null it only
// counts.
consteval size_t Compile(const char* text, size_t n, uint8_t* out) {
  size_t count = 0;
  auto put = [&](int byte) {
    if (out != nullptr) out[count] = static_cast<uint8_t>(byte);
    ++count;
  };
  size_t i = 0;
  while (i < n) {
    char c = text[i];
    if (c == ' ' || c == '\n' || c == '\t') {
      ++i;
    } else if (c == '"') {
      ++i;
      while (i < n && text[i] != '"') put(text[i++]);
      if (i == n) MalformedScreenScript();
      ++i;
    } else if (c == '[') {
      size_t start = ++i;
      while (i < n && text[i] != ']') ++i;
      if (i == n) MalformedScreenScript();
      const char* item = text + start;
      size_t length = i - start;
      ++i;
      if (Named(item, length, "CLS"))
        put(0xFE);
      else if (Named(item, length, "HOME"))
        put(0xFD);
      else if (Named(item, length, "NL"))
        put(0x0D);
      else if (Named(item, length, "DOWN"))
        put(0xEC);
      else if (Named(item, length, "UP"))
        put(0xED);
      else if (Named(item, length, "LEFT"))
        put(0xEA);
      else if (Named(item, length, "RIGHT"))
        put(0xEB);
      else if (Named(item, length, "STAY"))
        put(0xFC);
      else if (length == 4 && item[0] == 'A' && item[1] == '=') {
        put(0xFF);
        put(HexDigit(item[2]) * 16 + HexDigit(item[3]));
      } else if (length == 2) {
        put(HexDigit(item[0]) * 16 + HexDigit(item[1]));
      } else {
        MalformedScreenScript();
      }
    } else {
      MalformedScreenScript();
    }
  }
  return count;
}

template <Source S>
consteval auto CompileScript() {
  constexpr size_t length = Compile(S.text, sizeof S.text - 1, nullptr);
  std::array<uint8_t, length + 1> bytes{};
  Compile(S.text, sizeof S.text - 1, bytes.data());
  return bytes;
}

template <Source S>
struct Script {
  static constexpr auto bytes = CompileScript<S>();
};

}  // namespace notation

// The bytes of a screen script, as `const uint8_t*` with static storage.
#define SCREEN_SCRIPT(text) (::notation::Script<::notation::Source(text)>::bytes.data())
