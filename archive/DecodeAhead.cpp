#include "archive/DecodeAhead.h"

#include <libdeflate.h>

#include <algorithm>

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

// What one decoding thread keeps from entry to entry: libdeflate's state and the buffer the
// compressed bytes are read into.
class DecodeAhead::Decoder {
 public:
  Decoder() : state_(libdeflate_alloc_decompressor()) {
    if (state_ == nullptr) throw std::bad_alloc();
  }
  ~Decoder() { libdeflate_free_decompressor(state_); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Room for `size` compressed bytes; what it held before need not be kept.
  char* InputOf(std::size_t size) {
    if (inputSize_ < size) {
      input_ = std::make_unique_for_overwrite<char[]>(size);
      inputSize_ = size;
    }
    return input_.get();
  }
  // Gives a large input buffer back, so that a worker holds no more than the budget counts
  // once its entry is done.
  void TrimInput() {
    constexpr std::size_t kKept = 1024 * 1024;
    if (inputSize_ > kKept) {
      input_.reset();
      inputSize_ = 0;
    }
  }

  libdeflate_decompressor* State() const { return state_; }

 private:
  libdeflate_decompressor* const state_;
  std::unique_ptr<char[]> input_;
  std::size_t inputSize_ = 0;
};

std::size_t DecodeAhead::Place::Cost() const {
  return Whole ? static_cast<std::size_t>(Size) + static_cast<std::size_t>(Span) : 0;
}

DecodeAhead::DecodeAhead(platform::FileStream& source, const std::vector<TZLBFileRec>& records,
                         std::int64_t directoryOffset, int threads, DecodeLimits limits)
    : limits_(limits),
      places_(PlacesOf(records, directoryOffset, source.Size(), limits)),
      input_(source) {
  if (threads >= 2 && places_.size() >= 2) StartWorkers(threads);
  if (workers_.empty()) {
    try {
      inlineDecoder_ = std::make_unique<Decoder>();
    } catch (...) {
      // No decoder at all: every entry is streamed by the caller, as it always could be.
    }
  }
}

DecodeAhead::~DecodeAhead() { StopWorkers(); }

// Starts up to `threads` workers, each with a decoder made here; when none can be started, the
// caller decodes (the constructor's fallback).
void DecodeAhead::StartWorkers(int threads) {
  slots_.resize(std::max<std::size_t>(1, limits_.EntriesInFlight));
  try {
    for (int i = 0; i < threads; ++i) {
      decoders_.push_back(std::make_unique<Decoder>());
      Decoder& decoder = *decoders_.back();
      workers_.emplace_back([this, &decoder] { Work(decoder); });
    }
  } catch (...) {
    // Out of memory or threads: fewer workers do the same work.
  }
  if (workers_.empty()) slots_.clear();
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
// reading them whole would only add an allocation and a copy.
std::vector<DecodeAhead::Place> DecodeAhead::PlacesOf(const std::vector<TZLBFileRec>& records,
                                                      std::int64_t directoryOffset,
                                                      std::int64_t archiveSize,
                                                      const DecodeLimits& limits) {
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
    place.Whole = true;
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

// Inflates the entry into a buffer of exactly FileSize bytes. Anything that goes wrong answers
// "not whole": the caller's streaming path then meets it.
DecodedEntry DecodeAhead::Decode(const Place& place, Decoder* decoder) {
  DecodedEntry decoded;
  if (!place.Whole || decoder == nullptr) return decoded;
  try {
    const std::size_t size = static_cast<std::size_t>(place.Size);
    auto bytes = std::make_unique_for_overwrite<char[]>(size);
    // An empty entry's data are never read, as the streaming path reads none either.
    if (size > 0 && !Inflate(place, *decoder, bytes.get())) return decoded;
    decoded.Crc = Crc32(0, bytes.get(), size);
    decoded.Bytes = std::move(bytes);
    decoded.Size = size;
    decoded.Whole = true;
  } catch (...) {
    return DecodedEntry{};  // no memory, or the read failed: the caller streams it
  }
  return decoded;
}

// Inflates a compressed entry's stream into `destination`, which takes exactly FileSize bytes:
// libdeflate refuses a stream that gives more or fewer.
bool DecodeAhead::Inflate(const Place& place, Decoder& decoder, char* destination) {
  const std::size_t span = static_cast<std::size_t>(place.Span);
  char* const input = decoder.InputOf(span);
  const std::size_t got = ReadAt(place.Offset, input, span);
  const bool inflated =
      libdeflate_zlib_decompress(decoder.State(), input, got, destination,
                                 static_cast<std::size_t>(place.Size),
                                 nullptr) == LIBDEFLATE_SUCCESS;
  decoder.TrimInput();
  return inflated;
}

// The next entry may be taken when it is within the window of slots and its cost fits the
// budget, or when nothing is held (so that one entry larger than the budget still goes).
bool DecodeAhead::CanClaim() const {
  if (claimed_ >= places_.size()) return false;
  if (claimed_ >= released_ + slots_.size()) return false;
  const std::size_t cost = places_[claimed_].Cost();
  return held_ == 0 || held_ + cost <= limits_.Budget;
}

void DecodeAhead::Work(Decoder& decoder) {
  std::unique_lock lock(mutex_);
  for (;;) {
    claimable_.wait(lock, [&] { return stopping_ || CanClaim(); });
    if (stopping_) return;
    const std::size_t index = claimed_++;
    const Place& place = places_[index];
    held_ += place.Cost();
    SlotOf(index).State = SlotState::Busy;
    lock.unlock();
    DecodedEntry decoded = Decode(place, &decoder);
    lock.lock();
    Slot& slot = SlotOf(index);
    slot.Entry = std::move(decoded);
    slot.State = SlotState::Ready;
    ready_.notify_all();
  }
}

const DecodedEntry& DecodeAhead::Await(int index) {
  const std::size_t at = static_cast<std::size_t>(index);
  if (workers_.empty()) {
    inlineEntry_ = Decode(places_[at], inlineDecoder_.get());
    return inlineEntry_;
  }
  std::unique_lock lock(mutex_);
  // Workers sleep until Release makes room for a batch; an entry not even taken yet must not
  // wait for that.
  if (at >= claimed_) claimable_.notify_all();
  ready_.wait(lock, [&] { return at < claimed_ && SlotOf(at).State == SlotState::Ready; });
  return SlotOf(at).Entry;
}

// An entry that the caller skipped (a file not replaced, say) may still be in a worker's hands:
// its slot is given back only once the worker is done with it. Entries not yet taken are not
// decoded at all. The workers are woken when half the room is free again, not for every
// entry released: waking them one entry at a time would cost two thread switches per file.
void DecodeAhead::Release(int index) {
  if (workers_.empty()) {
    inlineEntry_ = DecodedEntry{};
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
      held_ -= places_[released_].Cost();
    }
    if (claimed_ < end) claimed_ = released_ = end;
    wake = claimed_ - released_ <= slots_.size() / 2 && held_ <= limits_.Budget / 2;
  }
  if (wake) claimable_.notify_all();
}

}  // namespace zlb
