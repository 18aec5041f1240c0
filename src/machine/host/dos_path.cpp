#include "machine/host/dos_path.h"

#include <cstring>
#include <vector>

namespace host {
namespace {

bool IsNameCharacter(char c, bool wildcards) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  if (wildcards && (c == '*' || c == '?')) return true;
  return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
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

bool IsValidShortName(const std::string& name, bool wildcards) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (char c : base)
    if (!IsNameCharacter(c, wildcards)) return false;
  for (char c : ext)
    if (!IsNameCharacter(c, wildcards)) return false;
  return true;
}

std::string ShortNameOf(const std::string& host_name) {
  std::string upper;
  for (char c : host_name) upper += UpperCase(c);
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
  const std::string& current_directory = current_directories[result.drive];
  std::vector<std::string> parts;
  bool absolute = rest[0] == '\\' || rest[0] == '/';
  if (!absolute) {
    std::string current;
    for (char c : current_directory) {
      if (c == '\\') {
        if (!current.empty()) parts.push_back(current);
        current.clear();
      } else {
        current += c;
      }
    }
    if (!current.empty()) parts.push_back(current);
  }
  std::vector<std::string> given;
  std::string current;
  for (const char* p = rest;; ++p) {
    if (*p == '\\' || *p == '/' || *p == '\0') {
      if (!current.empty()) given.push_back(current);
      current.clear();
      if (*p == '\0') break;
    } else {
      current += UpperCase(*p);
    }
  }
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& part = given[i];
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    bool last = i + 1 == given.size();
    // DOS ignores a point that ends a name ("NAME." is "NAME").
    std::string name = part;
    if (name.size() > 1 && name.back() == '.') name.pop_back();
    if (!IsValidShortName(name, wildcards && last)) return result;
    parts.push_back(name);
  }
  std::string path;
  for (const std::string& part : parts) path += "\\" + part;
  if (path.empty()) path.assign(1, '\\');  // not = "\\": GCC 12 warns falsely (-Wrestrict)
  if (path.size() > kMaxCanonicalPath) return result;
  result.ok = true;
  result.path = path;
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
