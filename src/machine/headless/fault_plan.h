// Fault injection for the headless machine: any file, directory or memory
// service can be made to fail on its Nth call, for every call, or only for
// a named file. Handle services (read, write, close, stamps) know the name
// their handle was opened with. A plan with read faults signs files through
// the portable chunk-by-chunk signing, so that each chunk read can fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace headless {

enum class Service : uint8_t {
  AllocateBlock,
  OpenFile,
  CreateFile,
  ReadFile,
  WriteFile,
  CloseFile,
  DeleteFile,
  RenameFile,
  GetFileStamp,
  SetFileStamp,
  FindFirst,
  FindNext,
  ChangeDirectory,
  SeekFile,
};

struct Fault {
  Service service = Service::OpenFile;
  // The call to fail, counting from 1 among the calls that match `name`;
  // 0 fails every matching call.
  int nth = 0;
  // The file the call concerns, matched against the last component of its
  // DOS name (upper case, as "VALID1.REF"); empty matches every file. For
  // rename, the source name.
  std::string name;
  // For write: instead of failing, write only this many bytes and report
  // that count, as DOS does on a full disk. For read: deliver at most this
  // many bytes, a short read that need not mean the end of the file.
  // -1 = fail outright.
  int short_count = -1;
};

// The services of `inner` with the faults of `faults` applied. The table
// stays valid while the plan lives; one plan is active at a time.
class FaultPlan {
 public:
  FaultPlan(const machine::Services* inner, std::vector<Fault> faults);
  ~FaultPlan();
  FaultPlan(const FaultPlan&) = delete;
  FaultPlan& operator=(const FaultPlan&) = delete;

  const machine::Services* Services() const { return &services_; }
  // Calls that were failed, for checks that a fault was reached.
  int Triggered() const { return triggered_; }

  // Used by the wrapped services.
  struct Decision {
    bool fail = false;
    int short_count = -1;
  };
  Decision Decide(Service service, const char* dos_name);
  void RememberHandle(machine::Handle handle, const char* dos_name);
  const char* NameOfHandle(machine::Handle handle) const;
  const machine::Services* Inner() const { return inner_; }

 private:
  struct Counted {
    Fault fault;
    int calls = 0;
  };
  const machine::Services* inner_;
  machine::Services services_;
  std::vector<Counted> faults_;
  std::string handle_names_[32];
  int triggered_ = 0;
};

}  // namespace headless
