#pragma once
// Decodes an archive's entries ahead of the thread that writes them. Every compressed entry of a
// ZLB archive is a complete zlib stream whose unpacked size its record states, so it can be read
// whole and inflated by libdeflate in one call into a buffer of that size, and the entries are
// independent, so the ones that follow can be inflated on other cores while the calling thread
// creates and writes the files of the earlier ones.
//
// Workers take the entries in directory order and keep them until the caller releases them,
// within a byte budget and a bound on entries in flight. They only read the archive and fill
// memory: they raise nothing, fire no event and touch no file but the archive. Whatever they
// do not decode whole (a stored entry, one above the whole-entry limit, data that libdeflate
// refuses, a stream that gives more or fewer bytes than FileSize, a failed read) is left to the
// caller, which reads it from the archive as before, streaming compressed data through zlib, so
// damage is met at the same byte with the same outcome whichever way the entry went.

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

namespace zlb {

// One entry's data decoded in one piece, or word that the caller must stream them.
struct DecodedEntry {
  bool Whole = false;             // Bytes hold the entry's FileSize bytes and Crc their CRC-32
  std::unique_ptr<char[]> Bytes;
  std::size_t Size = 0;
  std::uint32_t Crc = 0;
};

class DecodeAhead {
 public:
  // `source` is read by the workers (or by Await on the calling thread when `threads` < 2) and
  // must outlive this object; it may be the caller's own stream only when `threads` < 2.
  // `records` and the trailer's `directoryOffset` tell where each entry's data may end.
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

 private:
  // Where an entry's data lie and what decoding it whole holds in memory.
  struct Place {
    std::int64_t Offset = 0;
    std::int64_t Span = 0;  // compressed bytes read for it: at most its stream's bound
    std::int32_t Size = 0;
    bool Whole = false;     // inflated in one piece; otherwise streamed by the caller
    std::size_t Cost() const;
  };
  enum class SlotState { Free, Busy, Ready };
  struct Slot {
    SlotState State = SlotState::Free;
    DecodedEntry Entry;
  };
  class Decoder;

  static std::vector<Place> PlacesOf(const std::vector<TZLBFileRec>& records,
                                     std::int64_t directoryOffset, std::int64_t archiveSize,
                                     const DecodeLimits& limits);
  std::size_t ReadAt(std::int64_t offset, char* destination, std::size_t count);
  DecodedEntry Decode(const Place& place, Decoder* decoder);
  bool Inflate(const Place& place, Decoder& decoder, char* destination);
  void StartWorkers(int threads);
  void StopWorkers();
  void Work(Decoder& decoder);
  bool CanClaim() const;
  Slot& SlotOf(std::size_t index) { return slots_[index % slots_.size()]; }

  const DecodeLimits limits_;
  const std::vector<Place> places_;

  std::mutex readMutex_;  // guards input_, shared by the workers
  BlockReader input_;

  std::mutex mutex_;  // guards everything below
  std::condition_variable claimable_;  // a worker may take the next entry, or must stop
  std::condition_variable ready_;      // an entry became Ready
  std::vector<Slot> slots_;            // entry i in slots_[i % size], from released_ on
  std::size_t released_ = 0;           // entries before it are done with
  std::size_t claimed_ = 0;            // entries before it were taken by a worker
  std::size_t held_ = 0;               // the cost of the entries taken and not released
  bool stopping_ = false;

  // Without workers, Await decodes on the calling thread into inlineEntry_.
  std::unique_ptr<Decoder> inlineDecoder_;
  DecodedEntry inlineEntry_;
  std::vector<std::unique_ptr<Decoder>> decoders_;  // one per worker
  std::vector<std::thread> workers_;
};

}  // namespace zlb
