/*
 * Parses INI text into sections whose lines are views of it, answers lookups and edits on them,
 * and replaces files on disk so that a failed save leaves the old one. Parsing indexes section
 * names at once; the keys of a section are indexed on the first lookup there. A lookup goes from
 * the name to its first live section, then to the first line with the key, and splits that line
 * again for the value. Edits must keep both indexes in step with the lines. Saving runs
 * AtomicFileWriter's Open, Write and Commit in that order over one shared State.
 */
#include "scenario_io/ini_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "model/text_rules.h"
#include "scenario_io/file_layer.h"
#include "scenario_io/packed_map.h"

namespace brindle {
namespace {

// A fixed set of six characters, so the result depends on neither the locale nor the sign of char.
// NUL is not a blank.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The result views the caller's bytes, so it lives only as long as they do. Text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::optional<std::string_view> IniHeaderName(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  // The first "]" closes the name and the rest is ignored: " [ Map ] x]" gives "Map". "[]" is a
  // header with an empty name, not nullopt.
  size_t close = trimmed.find(']');
  if (close == std::string_view::npos) return std::nullopt;  // neither a header nor an entry
  return Trim(trimmed.substr(1, close - 1));
}

std::optional<std::pair<std::string_view, std::string_view>> SplitIniLine(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  // Searches the untrimmed line, so that the value keeps its blanks: " a = b=c " gives the key "a"
  // and the value " b=c ".
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(line.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return std::make_pair(key, line.substr(eq + 1));
}

std::optional<int32_t> ParseProfileInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '$') return ParseHexDigits(text.substr(1));
  // At least one character must follow the prefix; a bare "0x" goes on to the decimal parser, as
  // does a hex number with a sign in front.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHexDigits(text.substr(2));
  }
  return ParseSignedDecimal(text);
}

void IniFile::AddSection(IniSection section) {
  // The number offered is the next free one, so getting it back means the name is new and needs an
  // entry; a lower number is the entry of an earlier section with that name.
  const uint32_t entry =
      byName_.FirstOrAdd(section.Name, static_cast<uint32_t>(names_.size()), NameAt());
  if (entry == names_.size()) names_.emplace_back();
  // Taken before the push below, the size is the position the section is about to get.
  names_[entry].Sections.push_back(sections_.size());
  sections_.push_back(std::move(section));
}

// An entry stays after its sections are removed, so a non-null result does not mean a live
// section. The pointer goes stale when AddSection grows names_.
const IniFile::NameEntry* IniFile::EntryOf(std::string_view name) const {
  std::optional<uint32_t> entry = byName_.Find(name, NameAt());
  return entry ? &names_[*entry] : nullptr;
}

IniFile IniFile::Parse(std::string_view text) { return ParseOwned(std::string(text)); }

IniFile IniFile::ParseOwned(std::string text) {
  IniFile file;
  // The text must reach its final place before lines are cut from it: a short string keeps its
  // bytes inside the object, and views taken before the move would dangle.
  file.text_ = std::make_shared<const std::string>(std::move(text));
  file.ParseLines(*file.text_);
  return file;
}

// text_ stays null here; only section names, headers and lines made by edits are owned.
IniFile IniFile::ParseBorrowed(std::string_view text) {
  IniFile file;
  file.ParseLines(text);
  return file;
}

void IniFile::ParseLines(std::string_view text) {
  // A UTF-8 byte order mark is no part of the first line; the text written keeps it.
  if (text.starts_with(kUtf8Mark)) {
    utf8Mark_ = true;
    text.remove_prefix(kUtf8Mark.size());
  }
  // Two passes: the first counts, so that every vector is allocated once at its final size.
  std::vector<size_t> counts{0};  // lines of the preamble, then of each section
  ForEachLine(text, [&](std::string_view line) {
    // Both passes must tell headers by the same test, or the counts no longer match the sections.
    // "a", "[X]", "b=1", "c=2" gives counts {1, 2}: one preamble line, then two lines for X.
    if (IniHeaderName(line)) {
      counts.push_back(0);
    } else {
      ++counts.back();
    }
  });
  preamble_.reserve(counts[0]);
  sections_.reserve(counts.size() - 1);
  std::vector<std::string_view>* target = &preamble_;
  ForEachLine(text, [&](std::string_view line) {
    if (auto name = IniHeaderName(line)) {
      IniSection section;
      section.Name = std::string(*name);
      section.Header = std::string(line);
      // The section is not in sections_ yet, so its count stands at the current size plus one,
      // slot 0 being the preamble's.
      section.Lines.reserve(counts[sections_.size() + 1]);
      AddSection(std::move(section));
      // Set again after each AddSection, so it points at the stored section's lines and not at the
      // moved-from local.
      target = &sections_.back().Lines;
    } else {
      target->push_back(line);
    }
  });
}

std::string_view IniFile::Store(std::string line) {
  // A deque never moves its elements when it grows at the end, so earlier views stay valid; a
  // vector would move short strings and their bytes. Lines replaced later stay here too, until the
  // last sharing copy goes.
  if (!made_) made_ = std::make_shared<std::deque<std::string>>();
  return made_->emplace_back(std::move(line));
}

std::optional<IniFile> IniFile::Load(const std::filesystem::path& path, std::string* error) {
  std::string text, reason;
  if (ReadScenarioText(path, text, reason) != kPackedOk) {
    if (error) *error = path.string() + ": " + reason;
    return std::nullopt;
  }
  return ParseOwned(std::move(text));
}

int IniFile::FindSectionIndex(std::string_view section) const {
  const NameEntry* found = EntryOf(section);
  if (!found) return -1;
  const NameEntry& entry = *found;
  // Everything before FirstLive is removed, so the search starts there. Positions returned stay
  // valid, because removed sections keep their place in sections_.
  for (size_t i = entry.FirstLive; i < entry.Sections.size(); ++i) {
    if (!sections_[entry.Sections[i]].Removed) return static_cast<int>(entry.Sections[i]);
  }
  return -1;
}

const std::vector<size_t>* IniFile::SectionIndexes(std::string_view section) const {
  const NameEntry* entry = EntryOf(section);
  return entry ? &entry->Sections : nullptr;
}

// The pointer goes stale when WriteKey adds a section, since sections_ may then reallocate.
const IniSection* IniFile::FindSection(std::string_view section) const {
  int index = FindSectionIndex(section);
  return index < 0 ? nullptr : &sections_[static_cast<size_t>(index)];
}

bool IniFile::HasSection(std::string_view section) const { return FindSectionIndex(section) >= 0; }

// Fills a cache from const lookups, so threads reading the same IniFile need a lock around them.
const IniFile::KeyIndex& IniFile::IndexOf(size_t sectionIndex) const {
  KeyIndex& index = keyIndex_[sectionIndex];
  if (!index.Built) {
    const auto& lines = sections_[sectionIndex].Lines;
    for (size_t i = 0; i < lines.size(); ++i) {
      // emplace leaves an existing key alone, so a repeated key leads to its first line. Lines
      // that are no key=value are skipped but still count in the positions.
      if (auto kv = SplitIniLine(lines[i])) index.FirstLine.emplace(LowerAscii(kv->first), i);
    }
    index.Built = true;
  }
  return index;
}

std::optional<size_t> IniFile::FindKeyLine(size_t sectionIndex, std::string_view key) const {
  const KeyIndex& index = IndexOf(sectionIndex);
  // Trimmed and lowered as the keys were when indexed; both sides must change together.
  auto it = index.FirstLine.find(LowerAscii(Trim(key)));
  if (it == index.FirstLine.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string_view> IniFile::RawValue(std::string_view section,
                                                  std::string_view key) const {
  int index = FindSectionIndex(section);
  if (index < 0) return std::nullopt;
  auto line = FindKeyLine(static_cast<size_t>(index), key);
  if (!line) return std::nullopt;
  // The split cannot fail: the line was indexed only because SplitIniLine accepted it, and
  // WriteKey keeps the index current.
  return SplitIniLine(sections_[static_cast<size_t>(index)].Lines[*line])->second;
}

std::string IniFile::ReadText(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const {
  auto raw = RawValue(section, key);
  // The default goes through the same ProfileValue treatment as a stored value.
  if (!raw) return ProfileValue(defaultValue);
  return ProfileValue(*raw);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
  auto raw = RawValue(section, key);
  if (!raw) return defaultValue;
  // A value that is present but is no number gives the default, just like a missing key.
  return ParseProfileInteger(ProfileValue(*raw)).value_or(defaultValue);
}

std::vector<std::string> IniFile::KeyList(std::string_view section) const {
  std::vector<std::string> keys;
  int index = FindSectionIndex(section);
  if (index < 0) return keys;
  // Walks the lines rather than the key index, which holds each key once and in no order.
  for (const auto& line : sections_[static_cast<size_t>(index)].Lines) {
    if (auto kv = SplitIniLine(line)) keys.emplace_back(kv->first);
  }
  return keys;
}

void IniFile::WriteKey(std::string_view section, std::string_view key, std::string_view value) {
  int index = FindSectionIndex(section);
  if (index < 0) {
    // A file with no content gets no leading blank line. Otherwise the last section, or the
    // preamble, gets a blank line at its end unless it has one; appending moves no line, so that
    // section's key index stays good.
    if (!sections_.empty() || !preamble_.empty()) {
      auto& last = sections_.empty() ? preamble_ : sections_.back().Lines;
      if (last.empty() || !Trim(last.back()).empty()) last.emplace_back();
    }
    IniSection added;
    added.Name = std::string(Trim(section));
    added.Header = "[" + added.Name + "]";
    index = static_cast<int>(sections_.size());
    AddSection(std::move(added));
  }
  // Taken only after AddSection, which may reallocate sections_.
  auto& target = sections_[static_cast<size_t>(index)];
  if (auto line = FindKeyLine(static_cast<size_t>(index), key)) {
    // The key keeps its spelling from the file, but blanks around it go: " Name = x" becomes
    // "Name=new". Neither key nor position changes, so the key index needs no update.
    std::string_view written = SplitIniLine(target.Lines[*line])->first;
    target.Lines[*line] = Store(std::string(written) + "=" + std::string(value));
    return;
  }
  // New keys go after the section's last non-blank line, so blank separators stay at its end.
  size_t at = target.Lines.size();
  while (at > 0 && Trim(target.Lines[at - 1]).empty()) --at;
  target.Lines.insert(target.Lines.begin() + static_cast<std::ptrdiff_t>(at),
                      Store(std::string(Trim(key)) + "=" + std::string(value)));
  auto keys = keyIndex_.find(static_cast<size_t>(index));
  if (keys == keyIndex_.end()) return;
  // With lines "a=1", "" the new key goes in at 1 and the size becomes 3, so the blank line moved
  // and the index is rebuilt on the next lookup. With "a=1" alone it lands last, at 1 of 2, and is
  // simply added.
  if (at != target.Lines.size() - 1) {
    keyIndex_.erase(keys);  // positions after the insertion moved
  } else {
    keys->second.FirstLine.emplace(LowerAscii(Trim(key)), at);
  }
}

bool IniFile::RemoveSection(std::string_view section) {
  int index = FindSectionIndex(section);
  if (index < 0) return false;
  auto& removed = sections_[static_cast<size_t>(index)];
  // Only marked, not erased: names_ and keyIndex_ hold positions in sections_, which erasing would
  // shift.
  removed.Removed = true;
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<std::string_view>().swap(removed.Lines);
  keyIndex_.erase(static_cast<size_t>(index));
  NameEntry& entry = names_[*byName_.Find(section, NameAt())];
  // Moves on to the next live section of the name, which lookups then find. With Sections {0, 3,
  // 5} and 0 removed, FirstLive becomes 1.
  while (entry.FirstLive < entry.Sections.size() &&
         sections_[entry.Sections[entry.FirstLive]].Removed)
    ++entry.FirstLive;
  return true;
}

// Must count just what AppendText writes, two bytes for CR LF after each line included.
size_t IniFile::TextSize() const {
  size_t size = utf8Mark_ ? kUtf8Mark.size() : 0;
  for (std::string_view line : preamble_) size += line.size() + 2;
  for (const auto& section : sections_) {
    if (section.Removed) continue;
    size += section.Header.size() + 2;
    for (std::string_view line : section.Lines) size += line.size() + 2;
  }
  return size;
}

void IniFile::AppendText(std::string& out) const {
  // The last line gets a line end too, even if the parsed text had none: "a\nb" is written as six
  // bytes.
  auto append = [&out](std::string_view line) {
    out += line;
    out += "\r\n";
  };
  if (utf8Mark_) out += kUtf8Mark;
  for (std::string_view line : preamble_) append(line);
  for (const auto& section : sections_) {
    if (section.Removed) continue;
    append(section.Header);
    for (std::string_view line : section.Lines) append(line);
  }
}

std::string IniFile::Text() const {
  std::string out;
  out.reserve(TextSize());
  AppendText(out);
  return out;
}

bool IniFile::Save(const std::filesystem::path& path, std::string* error) const {
  return WriteFileAtomically(path, Text(), error);
}

namespace {

namespace fs = std::filesystem;

constexpr auto kAnyWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
// Ends the walk when links form a ring.
constexpr int kLinkHops = 40;

std::string SystemReason(int number) { return std::strerror(number); }

// The file a save must replace: a link's final target, followed link by link so that a link
// whose target does not exist yet is written through rather than replaced.
bool ResolveLinks(const fs::path& requested, fs::path& target, std::string& reason) {
  target = requested;
  for (int hop = 0; hop < kLinkHops; ++hop) {
    std::error_code ec;
    // symlink_status looks at the path itself without following it. A path that is missing or
    // cannot be examined counts as no link and ends the walk with true; Open's lstat then sorts it
    // out.
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return true;
    fs::path next = fs::read_symlink(target, ec);
    if (ec) {
      reason = "cannot follow the link: " + ec.message();
      return false;
    }
    // A relative link is read from the folder that holds it, not from the working directory: /a/b
    // linking to ../c gives /a/../c.
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  reason = "too many levels of links";
  return false;
}

// Accepts the prefix, a process number, a dash and ".tmp": ".bw~123-4.tmp" gives 123. What stands
// between the dash and ".tmp" is not checked.
bool IsOurTemporary(std::string_view name, long& pid) {
  if (name.size() < kTemporaryPrefix.size() + 5 ||
      name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix ||
      name.substr(name.size() - 4) != ".tmp") {
    return false;
  }
  std::string digits(
      name.substr(kTemporaryPrefix.size(), name.size() - kTemporaryPrefix.size() - 4));
  size_t dash = digits.find('-');
  if (dash == 0 || dash == std::string::npos) return false;
  pid = 0;
  for (size_t i = 0; i < dash; ++i) {
    // Tested before each multiplication, so pid ends at 1000000009 at most and fits even a 32-bit
    // long.
    if (digits[i] < '0' || digits[i] > '9' || pid > 100000000) return false;
    pid = pid * 10 + (digits[i] - '0');
  }
  return true;
}

// Temporary files of saves whose process is gone (killed while saving) go with the next save.
void RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    long pid = 0;
    if (!IsOurTemporary(it->path().filename().string(), pid)) continue;
    // Another thread of this process may be saving into the same folder.
    if (pid == static_cast<long>(::getpid())) continue;
    // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does, under
    // another user.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;  // still saving
    std::error_code removeError;
    if (it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
  }
}

// A write may take only part of the data, so the loop goes on from where it stopped. Empty data
// succeeds without a call.
bool WriteAll(FileLayer& layer, int fd, std::string_view data, int& number) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = layer.Write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk.
      number = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Flushes the folder entry, so that the rename itself survives a crash. Failures are ignored, as
// the file is already replaced by then.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Removes the temporary file on every way out, and keeps it registered for the signal handler
// while it exists.
class Temporary {
 public:
  explicit Temporary(fs::path path) : path_(std::move(path)) {
    // Registered before Open creates the file, and unregistered only after the unlink, so that no
    // signal falls in a gap where the file exists unregistered.
    slot_ = RegisterTemporaryPath(path_.c_str());
  }
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
    UnregisterTemporaryPath(slot_);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  bool Open(mode_t mode) {
    // O_EXCL refuses a name that already exists, a link included, so only a file created here is
    // ever written.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    kept_ = fd_ < 0;  // not ours to remove
    return fd_ >= 0;
  }
  int Fd() const { return fd_; }
  bool Close() {
    int fd = fd_;
    // Cleared even if close fails, so that the destructor does not close the number again, when
    // another thread may already have it for a different file.
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void Keep() { kept_ = true; }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
  int fd_ = -1;
  int slot_ = -1;
  bool kept_ = false;
};

// Written pieces are handed to the disk a mebibyte at a time, so that the flush at the end waits
// for little more than the last of them.
constexpr size_t kWriteBackBytes = size_t{1} << 20;

}  // namespace

// What Open learns about the target and Commit needs later. Broken marks the writer as done, after
// success as well as failure.
struct AtomicFileWriter::State {
  fs::path Requested;
  fs::path Path;
  fs::path Folder;
  struct stat Existing {};
  bool Exists = false;
  std::optional<Temporary> Temp;
  off_t Written = 0;
  off_t Handed = 0;  // bytes already given to the disk's write-back
  bool Broken = false;
  bool Fail(std::string* error, const std::string& reason) {
    Broken = true;
    // Closes and unlinks the temporary file. This may change errno, so callers turn it into words
    // before calling Fail.
    Temp.reset();
    if (error) *error = Requested.string() + ": " + reason;
    return false;
  }
};

AtomicFileWriter::AtomicFileWriter() = default;
// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
AtomicFileWriter::~AtomicFileWriter() = default;

bool AtomicFileWriter::Open(const fs::path& requested, std::string* error) {
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.Requested = requested;
  auto fail = [&](const std::string& reason) { return s.Fail(error, reason); };
  std::string reason;
  if (!ResolveLinks(requested, s.Path, reason)) return fail(reason);
  const fs::path& path = s.Path;
  struct stat& existing = s.Existing;
  s.Exists = ::lstat(path.c_str(), &existing) == 0;
  const bool exists = s.Exists;
  // Only ENOENT means a new file; any other error leaves unknown what is there, so the save stops.
  if (!exists && errno != ENOENT) return fail(SystemReason(errno));
  if (exists && S_ISDIR(existing.st_mode)) return fail("is a folder, not a file");
  if (exists && !S_ISREG(existing.st_mode)) {
    return fail("is not a regular file (a device, a pipe or a socket); only files are replaced");
  }
  // A bare file name has no parent path, and its folder is the working directory.
  s.Folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const fs::path& folder = s.Folder;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (path != requested)
      return fail("the link points into a folder that does not exist: " + folder.string());
    return fail("the folder " + folder.string() + " does not exist");
  }
  if (exists) {
    // A write-protected file stays as it is, as the platform's own editors leave it, even for
    // a user who could replace it.
    if ((static_cast<fs::perms>(existing.st_mode) & kAnyWrite) == fs::perms::none) {
      return fail("the file is write-protected");
    }
    // The mode bits above say only that somebody may write; this asks about the calling user.
    if (::access(path.c_str(), W_OK) != 0) {
      return fail("you may not write this file (" + SystemReason(errno) + ")");
    }
  }
  RemoveStaleTemporaries(folder);
  static std::atomic<unsigned> sequence{0};  // brindle-cli writes from several threads
  // Short whatever the file's name, so that a name near the system's limit can still be saved.
  s.Temp.emplace(folder / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                           std::to_string(++sequence) + ".tmp"));
  // Starting with the old file's mode keeps the new content from being readable more widely than
  // the old while it is written. The umask may cut bits, which Commit puts back; a new file simply
  // gets 0666 less the umask.
  if (!s.Temp->Open(exists ? (existing.st_mode & 07777) : 0666)) {
    return fail("cannot write in " + folder.string() + ": " + SystemReason(errno));
  }
  return true;
}

bool AtomicFileWriter::Write(std::string_view data, std::string* error) {
  // Before Open, after a failure or after Commit this returns false and leaves error untouched.
  if (!state_ || state_->Broken || !state_->Temp) return false;
  State& s = *state_;
  int number = 0;
  if (!WriteAll(CurrentFileLayer(), s.Temp->Fd(), data, number)) {
    return s.Fail(error, "cannot write in " + s.Folder.string() + ": " + SystemReason(number));
  }
  s.Written += static_cast<off_t>(data.size());
#if defined(SYNC_FILE_RANGE_WRITE)
  // With pieces of 400000 bytes, the third brings Written to 1200000, past the 1048576 limit;
  // bytes 0 to 1200000 are handed over and counting starts again from there.
  if (s.Written - s.Handed >= static_cast<off_t>(kWriteBackBytes)) {
    // Only a head start: the flush in Commit is what makes the data durable.
    ::sync_file_range(s.Temp->Fd(), s.Handed, s.Written - s.Handed, SYNC_FILE_RANGE_WRITE);
    s.Handed = s.Written;
  }
#endif
  return true;
}

bool AtomicFileWriter::Commit(std::string* error) {
  if (!state_ || state_->Broken || !state_->Temp) return false;
  State& s = *state_;
  auto fail = [&](const std::string& reason) { return s.Fail(error, reason); };
  Temporary& temp = *s.Temp;
  FileLayer& layer = CurrentFileLayer();
  // Owner before mode: changing the owner can clear the set-user-ID and set-group-ID bits, which
  // fchmod then restores.
  if (s.Exists) {
    // The owner may not be given away by a user; the group then still may be.
    if (::fchown(temp.Fd(), s.Existing.st_uid, s.Existing.st_gid) != 0) {
      [[maybe_unused]] int ignored = ::fchown(temp.Fd(), static_cast<uid_t>(-1), s.Existing.st_gid);
    }
    ::fchmod(temp.Fd(), s.Existing.st_mode & 07777);
  }
  // Must come before the rename, or a crash could leave the path naming a file whose data never
  // reached the disk.
  if (layer.Fsync(temp.Fd()) != 0) {
    return fail("cannot write in " + s.Folder.string() + ": " + SystemReason(errno));
  }
  // Some file systems report a failed write only on close, so this too is checked while the old
  // file is still in place.
  if (!temp.Close()) {
    return fail("cannot write in " + s.Folder.string() + ": " + SystemReason(errno));
  }
  if (layer.Rename(temp.Path().c_str(), s.Path.c_str()) != 0) return fail(SystemReason(errno));
  // The rename took the file away from its temporary name, so the destructor must not unlink that
  // name.
  temp.Keep();
  s.Temp.reset();
  s.Broken = true;  // done: nothing more is written
  SyncFolder(s.Folder);
  return true;
}

bool WriteFileAtomically(const fs::path& requested, std::string_view data, std::string* error) {
  AtomicFileWriter writer;
  // Stops at the first step that fails, whose reason is in error; the writer's end then leaves no
  // temporary file. Empty data makes an empty file.
  return writer.Open(requested, error) && writer.Write(data, error) && writer.Commit(error);
}

}  // namespace brindle
