#include "machine/host/dos_path.h"

#include <array>
#include <cstring>

namespace host {
namespace {

// The characters of an 8.3 name, as a table: the test runs for every
// character of every path the programs name and every host entry read.
constexpr std::array<bool, 256> kNameCharacters = [] {
  std::array<bool, 256> table{};
  for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (const char* c = "!#$%&'()-@^_`{}~"; *c != '\0'; ++c)
    table[static_cast<unsigned char>(*c)] = true;
  return table;
}();

bool IsNameCharacter(char c, bool wildcards) {
  if (kNameCharacters[static_cast<unsigned char>(c)]) return true;
  return wildcards && (c == '*' || c == '?');
}

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Spreads a name into the 11-character FCB form, expanding "*" to "?".
std::string FcbForm(const std::string& name) {
  std::string fcb(11, ' ');
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  auto spread = [&fcb](const std::string& part, size_t start, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        for (size_t j = i; j < width; ++j) fcb[start + j] = '?';
        return;
      }
      fcb[start + i] = part[i];
    }
  };
  spread(base, 0, 8);
  spread(ext, 8, 3);
  return fcb;
}

}  // namespace

namespace {

// The 8.3 rule on `length` characters from `name`, without copies: it runs
// for every component of every path the programs name.
bool IsValidShortName(const char* name, size_t length, bool wildcards) {
  const void* found = std::memchr(name, '.', length);
  size_t dot =
      found == nullptr ? length : static_cast<size_t>(static_cast<const char*>(found) - name);
  size_t extension = dot == length ? 0 : length - dot - 1;
  if (dot == 0 || dot > 8 || extension > 3) return false;
  if (dot < length && extension == 0) return false;
  for (size_t i = 0; i < length; ++i)
    if (i != dot && !IsNameCharacter(name[i], wildcards)) return false;
  return true;
}

// Appends the components of `input` (split at "\" and "/", empty ones
// skipped) to `path` ("\A\B" form, "" for the root) as DOS resolves them;
// with `check`, each must be a valid 8.3 name (`wildcards` for the last).
bool AppendComponents(const char* input, size_t length, bool check, bool wildcards,
                      std::string* path) {
  size_t start = 0;
  while (start < length) {
    size_t end = start;
    while (end < length && input[end] != '\\' && input[end] != '/') ++end;
    size_t next = end;
    while (next < length && (input[next] == '\\' || input[next] == '/')) ++next;
    const char* part = input + start;
    size_t size = end - start;
    bool last = next == length;
    start = next;
    if (size == 0) continue;
    if (size == 1 && part[0] == '.') continue;
    if (size == 2 && part[0] == '.' && part[1] == '.') {
      size_t up = path->rfind('\\');
      path->resize(up == std::string::npos ? 0 : up);
      continue;
    }
    size_t at = path->size();
    path->push_back('\\');
    path->append(part, size);
    for (size_t i = at + 1; i < path->size(); ++i) (*path)[i] = UpperCase((*path)[i]);
    // DOS ignores a point that ends a name ("NAME." is "NAME").
    if (size > 1 && path->back() == '.') path->pop_back();
    if (check && !IsValidShortName(path->data() + at + 1, path->size() - at - 1, wildcards && last))
      return false;
  }
  return true;
}

}  // namespace

bool IsValidShortName(const std::string& name, bool wildcards) {
  return IsValidShortName(name.data(), name.size(), wildcards);
}

std::string ShortNameOf(std::string_view host_name) {
  if (host_name.size() > 12) return {};  // longer than any 8.3 name
  std::string upper(host_name);
  for (char& c : upper) c = UpperCase(c);
  return IsValidShortName(upper) ? upper : std::string();
}

CanonicalPath Canonicalize(const char* input, uint8_t current_drive,
                           const std::string (&current_directories)[26], bool wildcards) {
  CanonicalPath result;
  result.drive = current_drive;
  const char* rest = input;
  char letter = UpperCase(input[0]);
  if (letter >= 'A' && letter <= 'Z' && input[1] == ':') {
    result.drive = static_cast<uint8_t>(letter - 'A');
    rest = input + 2;
  }
  std::string& path = result.path;
  path.reserve(64);
  bool absolute = rest[0] == '\\' || rest[0] == '/';
  if (!absolute) {
    const std::string& current_directory = current_directories[result.drive];
    AppendComponents(current_directory.data(), current_directory.size(), false, false, &path);
  }
  if (!AppendComponents(rest, std::strlen(rest), true, wildcards, &path)) {
    path.clear();
    return result;
  }
  if (path.empty()) path.assign(1, '\\');  // not = "\\": GCC 12 warns falsely (-Wrestrict)
  if (path.size() > kMaxCanonicalPath) {
    path.clear();
    return result;
  }
  result.ok = true;
  return result;
}

bool MatchesWildcard(const std::string& pattern, const std::string& name) {
  std::string want = FcbForm(pattern);
  std::string have = FcbForm(name);
  for (size_t i = 0; i < 11; ++i) {
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

}  // namespace host
