// The floor of a tree check: open, read to the end and close every file
// named in a list (one path a line), with one reused 1 MiB buffer. Prints
// the seconds the loop took; the list is read before the clock starts.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_floor LIST\n");
    return 2;
  }
  std::vector<std::string> paths;
  std::ifstream list(argv[1]);
  for (std::string line; std::getline(list, line);) paths.push_back(line);
  static char buffer[1 << 20];
  auto start = std::chrono::steady_clock::now();
  unsigned long long bytes = 0;
  for (const std::string& path : paths) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes += got;
    close(fd);
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.6f %zu %llu\n", took.count(), paths.size(), bytes);
  return 0;
}
