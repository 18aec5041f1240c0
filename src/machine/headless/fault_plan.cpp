/*
 * Wraps a machine's service table so that chosen calls fail on purpose. The plan copies the inner
 * table and puts the wrappers below into it; each one asks the plan for a decision before it
 * passes the call on. Table slots carry no context argument, so the wrappers find their plan
 * through one file-wide pointer. Opening or creating a file records its name, which later lets
 * calls on the handle be matched by file.
 */
#include "machine/headless/fault_plan.h"

#include <cstdlib>

namespace headless {
namespace {

// The wrappers dereference this unchecked, so they may run only while a plan is active.
FaultPlan* active_plan = nullptr;

FaultPlan& Plan() { return *active_plan; }
const machine::Services& Inner() { return *active_plan->Inner(); }

// Starts over at each separator and raises only a to z: "c:\work\valid1.ref" gives "VALID1.REF". A
// path that ends in a separator gives an empty name.
std::string LastComponent(const char* dos_name) {
  std::string name;
  for (const char* p = dos_name; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/' || *p == ':') {
      name.clear();
    } else {
      name += (*p >= 'a' && *p <= 'z') ? static_cast<char>(*p - 32) : *p;
    }
  }
  return name;
}

bool AllocateBlock(uint32_t paragraphs, machine::Block* block) {
  // There is no file here, and the empty name matches only faults that name none.
  if (Plan().Decide(Service::AllocateBlock, "").fail) return false;
  return Inner().allocate_block(paragraphs, block);
}

bool OpenFile(const char* name, machine::Handle* handle) {
  if (Plan().Decide(Service::OpenFile, name).fail) return false;
  if (!Inner().open_file(name, handle)) return false;
  // Recorded only after the inner open succeeds, when the handle exists. A reused handle number
  // simply takes the new name.
  Plan().RememberHandle(*handle, name);
  return true;
}

bool CreateFile(const char* name, machine::Handle* handle) {
  if (Plan().Decide(Service::CreateFile, name).fail) return false;
  if (!Inner().create_file(name, handle)) return false;
  Plan().RememberHandle(*handle, name);
  return true;
}

bool ReadFile(machine::Handle handle, machine::Block block, uint32_t offset, uint16_t count,
              uint16_t* done) {
  FaultPlan::Decision decision = Plan().Decide(Service::ReadFile, Plan().NameOfHandle(handle));
  if (decision.fail && decision.short_count < 0) {
    *done = 0;
    return false;
  }
  // A short count only lowers the request: with 100, a read of 512 asks for 100 and a read of 50
  // stays at 50. The inner service still runs and sets *done.
  if (decision.fail && decision.short_count < count)
    count = static_cast<uint16_t>(decision.short_count);
  return Inner().read_file(handle, block, offset, count, done);
}

bool WriteFile(machine::Handle handle, machine::Block block, uint32_t offset, uint16_t count,
               uint16_t* done) {
  FaultPlan::Decision decision = Plan().Decide(Service::WriteFile, Plan().NameOfHandle(handle));
  if (decision.fail && decision.short_count < 0) {
    *done = 0;
    return false;
  }
  if (decision.fail && decision.short_count < count)
    count = static_cast<uint16_t>(decision.short_count);
  return Inner().write_file(handle, block, offset, count, done);
}

bool SeekFile(machine::Handle handle, uint8_t origin, int32_t offset, uint32_t* position) {
  if (Plan().Decide(Service::SeekFile, Plan().NameOfHandle(handle)).fail) return false;
  return Inner().seek_file(handle, origin, offset, position);
}

bool CloseFile(machine::Handle handle) {
  // An injected failure returns before the inner close, so the file stays open in the inner
  // machine.
  if (Plan().Decide(Service::CloseFile, Plan().NameOfHandle(handle)).fail) return false;
  return Inner().close_file(handle);
}

bool DeleteFile(const char* name) {
  if (Plan().Decide(Service::DeleteFile, name).fail) return false;
  return Inner().delete_file(name);
}

bool RenameFile(const char* from, const char* to) {
  if (Plan().Decide(Service::RenameFile, from).fail) return false;
  return Inner().rename_file(from, to);
}

bool GetFileStamp(machine::Handle handle, uint16_t* date, uint16_t* time) {
  if (Plan().Decide(Service::GetFileStamp, Plan().NameOfHandle(handle)).fail) return false;
  return Inner().get_file_stamp(handle, date, time);
}

bool SetFileStamp(machine::Handle handle, uint16_t date, uint16_t time) {
  if (Plan().Decide(Service::SetFileStamp, Plan().NameOfHandle(handle)).fail) return false;
  return Inner().set_file_stamp(handle, date, time);
}

bool FindFirst(const char* pattern, uint8_t attributes, machine::FindData* found) {
  // The pattern is compared as text, without expanding wildcards: a fault for "VALID1.REF" does
  // not match a search for "*.REF".
  if (Plan().Decide(Service::FindFirst, pattern).fail) return false;
  return Inner().find_first(pattern, attributes, found);
}

bool FindNext(machine::FindData* found) {
  if (Plan().Decide(Service::FindNext, "").fail) return false;
  return Inner().find_next(found);
}

bool ChangeDirectory(const char* path) {
  if (Plan().Decide(Service::ChangeDirectory, path).fail) return false;
  return Inner().change_directory(path);
}

}  // namespace

// Slots not replaced below keep the inner machine's functions, so calls through them bypass the
// plan and are not counted.
FaultPlan::FaultPlan(const machine::Services* inner, std::vector<Fault> faults)
    : inner_(inner), services_(*inner) {
  for (Fault& fault : faults) {
    faults_.push_back(Counted{fault, 0});
    if (fault.service == Service::ReadFile) services_.sign_file = machine::SignFileByChunks;
  }
  services_.allocate_block = AllocateBlock;
  services_.open_file = OpenFile;
  services_.create_file = CreateFile;
  services_.read_file = ReadFile;
  services_.write_file = WriteFile;
  services_.seek_file = SeekFile;
  services_.close_file = CloseFile;
  services_.delete_file = DeleteFile;
  services_.rename_file = RenameFile;
  services_.get_file_stamp = GetFileStamp;
  services_.set_file_stamp = SetFileStamp;
  services_.find_first = FindFirst;
  services_.find_next = FindNext;
  services_.change_directory = ChangeDirectory;
  // The newest plan takes over the wrappers, even for calls made through an older plan's table.
  active_plan = this;
}

FaultPlan::~FaultPlan() {
  // A plan that has already been superseded must not clear its successor's pointer.
  if (active_plan == this) active_plan = nullptr;
}

FaultPlan::Decision FaultPlan::Decide(Service service, const char* dos_name) {
  std::string name = LastComponent(dos_name);
  Decision decision;
  for (Counted& counted : faults_) {
    if (counted.fault.service != service) continue;
    if (!counted.fault.name.empty() && counted.fault.name != name) continue;
    // Each fault counts its own matching calls, failed or not: with nth = 3, two calls pass, the
    // third fails and later ones pass again.
    ++counted.calls;
    if (counted.fault.nth == 0 || counted.fault.nth == counted.calls) {
      decision.fail = true;
      // When several faults hit the same call, the last in the list decides the short count.
      decision.short_count = counted.fault.short_count;
    }
  }
  // Counts the call once, however many faults hit it; shortened transfers count too.
  if (decision.fail) ++triggered_;
  return decision;
}

void FaultPlan::RememberHandle(machine::Handle handle, const char* dos_name) {
  // Names are kept as given, since Decide reduces them to the last component. Handles from 32 up
  // are not recorded and later yield an empty name, so only faults without a name reach them.
  if (handle < 32) handle_names_[handle] = dos_name;
}

const char* FaultPlan::NameOfHandle(machine::Handle handle) const {
  return handle < 32 ? handle_names_[handle].c_str() : "";
}

}  // namespace headless
