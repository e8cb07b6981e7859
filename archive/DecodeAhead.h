#pragma once
// Decodes an archive's entries ahead of the thread that writes them. Every compressed entry of a
// ZLB archive is a complete zlib stream whose unpacked size its record states, and the entries
// are independent, so the ones that follow can be inflated whole into memory on other cores
// while the calling thread creates and writes the files of the earlier ones.
//
// The workers inflate with zlib, through the same inflating stream as the caller's own reading,
// so that an entry is sound or damaged whichever way its data go: a faster inflater accepts
// streams that zlib refuses (a code-length repeat that runs past the header's code lengths, for
// one), and no inflater can judge a block's header without decoding every block before it.
//
// Workers take the entries in directory order and keep them until the caller releases them,
// within a bound on entries in flight and a byte budget that counts everything decoding ahead
// holds: each worker's input block and zlib state from the start, and the decoded bytes of
// every entry taken and not yet released. An entry that cannot fit the budget beside the
// workers' own share is not decoded ahead. Large buffers are pages of their own, given back to
// the system as soon as they are freed (platform/PageBuffer.h), so what the budget counts is
// what the process holds.
//
// They only read the archive and fill memory: they raise nothing, fire no event and touch no
// file but the archive. Whatever they do not decode whole (a stored entry, one above the
// limits, damaged data, a stream that gives fewer bytes than FileSize or reads beyond where the
// next thing in the file starts, a failed read) is left to the caller, which reads it from the
// archive as before, streaming it through zlib, so damage is met at the same byte with the same
// outcome whichever way the entry went. With fewer than two threads nothing is decoded ahead:
// inflating an entry whole on the calling thread would only add memory to the same work.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "archive/BlockReader.h"
#include "archive/ZLIBArchive.h"
#include "platform/FileStream.h"
#include "platform/PageBuffer.h"

namespace zlb {

// One entry's data decoded in one piece, or word that the caller must stream them.
struct DecodedEntry {
  bool Whole = false;  // Bytes hold the entry's FileSize bytes and Crc their CRC-32
  platform::PageBuffer Bytes;
  std::size_t Size = 0;
  std::uint32_t Crc = 0;
};

class DecodeAhead {
 public:
  // The block a worker reads compressed bytes into.
  static constexpr std::size_t kInputBlock = 256 * 1024;
  // What one worker holds whatever it decodes, counted in the budget from the start: its input
  // block and zlib's state with its 32 KiB window.
  static constexpr std::size_t kWorkerMemory = kInputBlock + 64 * 1024;

  // `source` is read by the workers and must outlive this object; it may be the caller's own
  // stream only when `threads` < 2. `records` and the trailer's `directoryOffset` tell where
  // each entry's data may end. At most as many workers start as fit half the budget.
  DecodeAhead(platform::FileStream& source, const std::vector<TZLBFileRec>& records,
              std::int64_t directoryOffset, int threads, DecodeLimits limits = {});
  // Stops the workers: each finishes the entry in hand, and all are joined.
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // Entry `index`'s data, once decoded; valid until Release(index). With workers, entries are
  // awaited in increasing order.
  const DecodedEntry& Await(int index);
  // Entry `index` and those before it are done with: their memory goes back to the budget.
  void Release(int index);

  // The workers running, and the most bytes the budget counted at once so far.
  int Workers() const { return static_cast<int>(workers_.size()); }
  std::size_t PeakHeld() const;

 private:
  // Where an entry's data lie and what decoding it whole holds in memory.
  struct Place {
    std::int64_t Offset = 0;
    std::int64_t Span = 0;  // compressed bytes it may read: at most its stream's bound
    std::int32_t Size = 0;
    bool Whole = false;     // inflated in one piece; otherwise streamed by the caller
    std::size_t Cost() const { return Whole ? static_cast<std::size_t>(Size) : 0; }
  };
  enum class SlotState { Free, Busy, Ready };
  struct Slot {
    SlotState State = SlotState::Free;
    std::size_t Charge = 0;  // what the budget counts for its entry
    DecodedEntry Entry;
  };
  class Decoder;

  static int PlannedWorkers(int threads, std::size_t entries, const DecodeLimits& limits);
  static std::vector<Place> PlacesOf(const std::vector<TZLBFileRec>& records,
                                     std::int64_t directoryOffset, std::int64_t archiveSize,
                                     const DecodeLimits& limits, std::size_t room);
  std::size_t ReadAt(std::int64_t offset, char* destination, std::size_t count);
  DecodedEntry Decode(const Place& place, Decoder& decoder);
  void StartWorkers(int count);
  void StopWorkers();
  void Work(Decoder& decoder);
  bool CanClaim() const;
  void Hold(std::size_t bytes);
  Slot& SlotOf(std::size_t index) { return slots_[index % slots_.size()]; }

  const DecodeLimits limits_;
  const int plannedWorkers_;
  const std::vector<Place> places_;

  std::mutex readMutex_;  // guards input_, shared by the workers
  BlockReader input_;

  mutable std::mutex mutex_;           // guards everything below
  std::condition_variable claimable_;  // a worker may take the next entry, or must stop
  std::condition_variable ready_;      // an entry became Ready
  std::vector<Slot> slots_;            // entry i in slots_[i % size], from released_ on
  std::size_t released_ = 0;           // entries before it are done with
  std::size_t claimed_ = 0;            // entries before it were taken by a worker
  std::size_t reserved_ = 0;           // the workers' own memory
  std::size_t held_ = 0;               // reserved_ and the charges of the entries not released
  std::size_t peakHeld_ = 0;
  bool stopping_ = false;

  const DecodedEntry streamed_;                     // what Await answers without workers
  std::vector<std::unique_ptr<Decoder>> decoders_;  // one per worker
  std::vector<std::thread> workers_;
};

}  // namespace zlb
