#include "archive/DecodeAhead.h"

#include <libdeflate.h>

#include <algorithm>
#include <new>

#include "archive/Crc32.h"

namespace zlb {

namespace {

// The most bytes a zlib stream holding `size` bytes can take, as zlib's compressBound counts
// them (stored blocks included), with room for a writer that ends its stream with an empty
// block. A stream longer than this is still read correctly: by the caller's streaming path.
std::int64_t StreamBound(std::int64_t size) {
  return size + (size >> 12) + (size >> 14) + (size >> 25) + 13 + 64;
}

}  // namespace

// What the budget leaves for entries beside the own memory of `decoders` decoders.
std::size_t DecodeAhead::RoomBeside(const DecodeLimits& limits, int decoders) {
  const std::size_t own = static_cast<std::size_t>(decoders) * kWorkerMemory;
  return limits.Budget > own ? limits.Budget - own : 0;
}

// What one decoding thread keeps from entry to entry: libdeflate's state and the buffer the
// compressed bytes of an entry up to kKeptInput are read into.
class DecodeAhead::Decoder {
 public:
  Decoder() : state_(libdeflate_alloc_decompressor()) {
    if (state_ == nullptr) throw std::bad_alloc();
    try {
      kept_ = std::make_unique_for_overwrite<char[]>(kKeptInput);
    } catch (...) {
      libdeflate_free_decompressor(state_);
      throw;
    }
  }
  ~Decoder() { libdeflate_free_decompressor(state_); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  enum class Outcome { Inflated, Refused, Unread };

  // Reads the place's Span bytes through `owner` and inflates them into `destination`, which
  // takes exactly FileSize bytes: libdeflate refuses a stream that gives more or fewer. The
  // input of a large entry is a buffer of its own, freed before this returns unless
  // `keepLarge`: then it is kept for the next large entry (LargeInput), which on one thread
  // saves the system a fault per page of fresh memory for every entry.
  Outcome Inflate(DecodeAhead& owner, const Place& place, char* destination, bool keepLarge) {
    const std::size_t span = static_cast<std::size_t>(place.Span);
    platform::PageBuffer own;
    char* input = kept_.get();
    if (span > kKeptInput && keepLarge) {
      if (large_.size() < span) {
        large_ = platform::PageBuffer();
        large_ = platform::PageBuffer(span);
      }
      input = large_.get();
    } else if (span > kKeptInput) {
      own = platform::PageBuffer(span);
      input = own.get();
    }
    const std::size_t got = owner.ReadAt(place.Offset, input, span);
    const libdeflate_result result = libdeflate_zlib_decompress(
        state_, input, got, destination, static_cast<std::size_t>(place.Size), nullptr);
    if (result == LIBDEFLATE_SUCCESS) return Outcome::Inflated;
    return got == span ? Outcome::Refused : Outcome::Unread;
  }

  std::size_t LargeInput() const { return large_.size(); }
  void DropLargeInput() { large_ = platform::PageBuffer(); }

 private:
  libdeflate_decompressor* const state_;
  std::unique_ptr<char[]> kept_;
  platform::PageBuffer large_;  // kept only when Inflate is told to keep it
};

DecodeAhead::DecodeAhead(platform::FileStream& source, const std::vector<TZLBFileRec>& records,
                         std::int64_t directoryOffset, int threads, DecodeLimits limits)
    : limits_(limits),
      plannedWorkers_(PlannedWorkers(threads, records.size(), limits)),
      places_(PlacesOf(records, directoryOffset, source.Size(), limits,
                       RoomBeside(limits, std::max(plannedWorkers_, 1)))),
      input_(source) {
  if (plannedWorkers_ > 0) StartWorkers(plannedWorkers_);
  if (workers_.empty()) StartInline();
}

DecodeAhead::~DecodeAhead() { StopWorkers(); }

// As many workers as asked for, while their own memory takes at most half the budget; none
// for fewer than two threads or two entries.
int DecodeAhead::PlannedWorkers(int threads, std::size_t entries, const DecodeLimits& limits) {
  if (threads < 2 || entries < 2) return 0;
  const std::size_t fit = limits.Budget / 2 / kWorkerMemory;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), fit));
}

// Starts up to `count` workers, each with a decoder made here; those that cannot be started
// leave their share to the others, and with none the caller decodes on its own thread. Every
// worker's memory is counted before the first one starts: a worker that counted on the budget
// before the others' share was in it could take entries that leave them no room.
void DecodeAhead::StartWorkers(int count) {
  slots_.resize(std::max<std::size_t>(1, limits_.EntriesInFlight));
  {
    std::lock_guard lock(mutex_);
    reserved_ = static_cast<std::size_t>(count) * kWorkerMemory;
    Hold(reserved_);
  }
  try {
    decoders_.reserve(static_cast<std::size_t>(count));
    workers_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      decoders_.push_back(std::make_unique<Decoder>());
      Decoder& decoder = *decoders_.back();
      try {
        workers_.emplace_back([this, &decoder] { Work(decoder); });
      } catch (...) {
        decoders_.pop_back();
        throw;
      }
    }
  } catch (...) {
    // Out of memory or threads: fewer workers do the same work.
  }
  if (workers_.empty()) slots_.clear();
  std::lock_guard lock(mutex_);
  const std::size_t unused = reserved_ - workers_.size() * kWorkerMemory;
  reserved_ -= unused;
  held_ -= unused;
}

// The calling thread's own decoder, counted in the budget as a worker's is; when the budget
// has no room for it, or there is no memory, every entry is streamed by the caller.
void DecodeAhead::StartInline() {
  if (RoomBeside(limits_, 1) == 0) return;
  try {
    inlineDecoder_ = std::make_unique<Decoder>();
  } catch (...) {
    return;
  }
  std::lock_guard lock(mutex_);
  reserved_ = kWorkerMemory;
  Hold(reserved_);
}

void DecodeAhead::StopWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  claimable_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

// Each entry's data end, at the latest, where the next thing in the file starts: another
// entry's data, the directory, or the trailer. That, capped by the stream's bound, is what is
// read for a compressed entry. Stored entries are left to the caller: copying them from the
// archive to the file costs it no more than copying them from a worker's buffer would, and
// reading them whole would only add an allocation and a copy. So are entries larger than the
// whole-entry limit, and those whose cost does not fit the `room` the budget leaves beside the
// decoders' own memory (these stay Decodable, for DecodeRefused).
std::vector<DecodeAhead::Place> DecodeAhead::PlacesOf(const std::vector<TZLBFileRec>& records,
                                                      std::int64_t directoryOffset,
                                                      std::int64_t archiveSize,
                                                      const DecodeLimits& limits,
                                                      std::size_t room) {
  std::vector<std::int64_t> starts;
  starts.reserve(records.size() + 2);
  for (const TZLBFileRec& record : records) starts.push_back(record.DataOffset);
  starts.push_back(directoryOffset);
  starts.push_back(archiveSize - kZLBTrailerSize);
  std::sort(starts.begin(), starts.end());

  std::vector<Place> places(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TZLBFileRec& record = records[i];
    Place& place = places[i];
    place.Offset = record.DataOffset;
    place.Size = record.FileSize;
    if (record.Stored != 0 || record.FileSize < 0 || record.DataOffset < 0 ||
        record.DataOffset > archiveSize ||
        static_cast<std::size_t>(record.FileSize) > limits.WholeEntryLimit)
      continue;  // stored, damaged, or too large to hold: the caller's to read
    const auto next = std::upper_bound(starts.begin(), starts.end(), place.Offset);
    const std::int64_t end = next == starts.end() ? archiveSize : *next;
    place.Span = std::min(end - place.Offset, StreamBound(record.FileSize));
    place.Decodable = true;
    place.Whole = true;
    if (place.Cost() > room) place.Whole = false;
  }
  return places;
}

// Reads `count` bytes of the archive at `offset` through the reader the workers share; answers
// how many there were.
std::size_t DecodeAhead::ReadAt(std::int64_t offset, char* destination, std::size_t count) {
  std::lock_guard lock(readMutex_);
  input_.Seek(offset);
  return input_.Read(destination, count);
}

// Inflates a Decodable entry into a buffer of exactly FileSize bytes. Anything that goes wrong
// answers "not whole": the caller's streaming path then meets it.
DecodedEntry DecodeAhead::Decode(const Place& place, Decoder& decoder, platform::PageBuffer* reuse,
                                 bool keepLarge) {
  DecodedEntry decoded;
  try {
    const std::size_t size = static_cast<std::size_t>(place.Size);
    platform::PageBuffer bytes =
        reuse != nullptr && reuse->size() >= size ? std::move(*reuse) : platform::PageBuffer(size);
    // An empty entry's data are never read, as the streaming path reads none either.
    if (size > 0) {
      const Decoder::Outcome outcome = decoder.Inflate(*this, place, bytes.get(), keepLarge);
      if (outcome != Decoder::Outcome::Inflated) {
        decoded.Refused = outcome == Decoder::Outcome::Refused;
        return decoded;
      }
    }
    decoded.Crc = Crc32(0, bytes.get(), size);
    decoded.Bytes = std::move(bytes);
    decoded.Size = size;
    decoded.Whole = true;
  } catch (...) {
    return DecodedEntry{};  // no memory, or the read failed: the caller streams it
  }
  return decoded;
}

DecodedEntry DecodeAhead::DecodeRefused(int index) {
  const Place& place = places_[static_cast<std::size_t>(index)];
  if (!place.Decodable) return DecodedEntry{};
  Decoder* decoder = inlineDecoder_.get();
  if (decoder == nullptr) {
    try {
      if (!refusedDecoder_) refusedDecoder_ = std::make_unique<Decoder>();
    } catch (...) {
      return DecodedEntry{};
    }
    decoder = refusedDecoder_.get();
  }
  return Decode(place, *decoder);
}

void DecodeAhead::Hold(std::size_t bytes) {
  held_ += bytes;
  peakHeld_ = std::max(peakHeld_, held_);
}

std::size_t DecodeAhead::PeakHeld() const {
  std::lock_guard lock(mutex_);
  return peakHeld_;
}

// The next entry may be taken when it is within the window of slots and its cost fits the
// budget. Every entry decoded whole fits it beside the workers' own memory, so one is always
// taken when nothing else is held.
bool DecodeAhead::CanClaim() const {
  if (claimed_ >= places_.size()) return false;
  if (claimed_ >= released_ + slots_.size()) return false;
  return held_ + places_[claimed_].Cost() <= limits_.Budget;
}

void DecodeAhead::Work(Decoder& decoder) {
  std::unique_lock lock(mutex_);
  for (;;) {
    claimable_.wait(lock, [&] { return stopping_ || CanClaim(); });
    if (stopping_) return;
    const std::size_t index = claimed_++;
    const Place& place = places_[index];
    Slot& claimedSlot = SlotOf(index);
    claimedSlot.State = SlotState::Busy;
    claimedSlot.Charge = place.Cost();
    Hold(claimedSlot.Charge);
    lock.unlock();
    DecodedEntry decoded = place.Whole ? Decode(place, decoder) : DecodedEntry{};
    lock.lock();
    Slot& slot = SlotOf(index);
    // Its input buffer is freed already, and so are the decoded bytes of an entry not whole.
    const std::size_t charge = decoded.Whole ? place.DecodedCost() : 0;
    held_ -= slot.Charge - charge;
    slot.Charge = charge;
    slot.Entry = std::move(decoded);
    slot.State = SlotState::Ready;
    ready_.notify_all();
  }
}

const DecodedEntry& DecodeAhead::Await(int index) {
  const std::size_t at = static_cast<std::size_t>(index);
  if (workers_.empty()) return AwaitInline(places_[at]);
  std::unique_lock lock(mutex_);
  // Workers sleep until Release makes room for a batch; an entry not even taken yet must not
  // wait for that.
  if (at >= claimed_) claimable_.notify_all();
  ready_.wait(lock, [&] { return at < claimed_ && SlotOf(at).State == SlotState::Ready; });
  return SlotOf(at).Entry;
}

// Without workers the entry is decoded here, when the caller comes to it, into inlineEntry_.
// The buffer of the entry before (spare_) and the decoder's large input buffer are kept and
// filled again while they are large enough and fit the budget with the entry: fresh pages for
// every entry would cost the system a fault per page, which on one thread is time the
// extraction waits.
const DecodedEntry& DecodeAhead::AwaitInline(const Place& place) {
  ReleaseInline();
  if (!inlineDecoder_ || !place.Whole) return streamed_;
  const std::size_t size = static_cast<std::size_t>(place.Size);
  const std::size_t kept =
      std::max(spare_.size(), size) + std::max(inlineDecoder_->LargeInput(), place.InputCost());
  if (kept > RoomBeside(limits_, 1)) {  // without them the entry fits: its Cost did
    spare_ = platform::PageBuffer();
    inlineDecoder_->DropLargeInput();
  }
  const bool reuse = spare_.size() >= size;
  if (!reuse) spare_ = platform::PageBuffer();  // freed before the new one is made
  {
    std::lock_guard lock(mutex_);
    held_ -= inlineCharge_;
    inlineCharge_ =
        std::max(spare_.size(), size) + std::max(inlineDecoder_->LargeInput(), place.InputCost());
    Hold(inlineCharge_);
  }
  inlineEntry_ = Decode(place, *inlineDecoder_, reuse ? &spare_ : nullptr, true);
  std::lock_guard lock(mutex_);
  const std::size_t charge =
      (inlineEntry_.Whole ? inlineEntry_.Bytes.size() : 0) + inlineDecoder_->LargeInput();
  held_ -= inlineCharge_ - charge;
  inlineCharge_ = charge;
  return inlineEntry_;
}

// The entry's buffer becomes the spare; both it and the large input stay counted.
void DecodeAhead::ReleaseInline() {
  if (inlineEntry_.Whole) spare_ = std::move(inlineEntry_.Bytes);
  inlineEntry_ = DecodedEntry{};
  std::lock_guard lock(mutex_);
  held_ -= inlineCharge_;
  inlineCharge_ = spare_.size() + (inlineDecoder_ ? inlineDecoder_->LargeInput() : 0);
  held_ += inlineCharge_;
}

// An entry that the caller skipped (a file not replaced, say) may still be in a worker's hands:
// its slot is given back only once the worker is done with it. Entries not yet taken are not
// decoded at all. The workers are woken when half the room is free again, not for every
// entry released: waking them one entry at a time would cost two thread switches per file.
void DecodeAhead::Release(int index) {
  if (workers_.empty()) {
    ReleaseInline();
    return;
  }
  const std::size_t end = static_cast<std::size_t>(index) + 1;
  bool wake = false;
  {
    std::unique_lock lock(mutex_);
    for (; released_ < end && released_ < claimed_; ++released_) {
      Slot& slot = SlotOf(released_);
      ready_.wait(lock, [&] { return slot.State != SlotState::Busy; });
      slot.Entry = DecodedEntry{};
      slot.State = SlotState::Free;
      held_ -= slot.Charge;
      slot.Charge = 0;
    }
    if (claimed_ < end) claimed_ = released_ = end;
    const std::size_t room = limits_.Budget - reserved_;
    wake = claimed_ - released_ <= slots_.size() / 2 && held_ - reserved_ <= room / 2;
  }
  if (wake) claimable_.notify_all();
}

}  // namespace zlb
