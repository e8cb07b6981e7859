#pragma once
// Decodes an archive's entries ahead of the thread that writes them. Every compressed entry of a
// ZLB archive is a complete zlib stream whose unpacked size its record states, so it can be read
// whole and inflated by libdeflate in one call into a buffer of that size, and the entries are
// independent, so the ones that follow can be inflated on other cores while the calling thread
// creates and writes the files of the earlier ones. With fewer than two threads the calling
// thread decodes each entry whole itself when it comes to it, which is still faster than
// streaming it through zlib.
//
// Workers take the entries in directory order and keep them until the caller releases them,
// within a bound on entries in flight and a byte budget that counts everything decoding ahead
// holds: each decoder's own memory from the start (libdeflate's state and the input buffer it
// keeps from entry to entry), and for every entry taken and not yet released its decoded bytes,
// with its compressed bytes while they are read into a buffer of their own. An entry that
// cannot fit the budget beside the decoders' own share is not decoded ahead. Large buffers are
// pages of their own, given back to the system as soon as they are freed (platform/PageBuffer.h),
// so what the budget counts is what the process holds.
//
// They only read the archive and fill memory: they raise nothing, fire no event and touch no
// file but the archive. Whatever they do not decode whole (a stored entry, one above the
// limits, data that libdeflate refuses, a stream that gives more or fewer bytes than FileSize
// or reads beyond where the next thing in the file starts, a failed read) is left to the
// caller, which reads it from the archive as before, streaming it through zlib.
//
// The two inflaters do not accept exactly the same streams: libdeflate decodes some that zlib
// refuses (a code-length repeat that runs one past the header's code lengths, for one), and zlib
// reads the FileSize bytes of a stream whose end or Adler-32 value libdeflate finds wrong. So
// that the verdict is one whichever way an entry goes, a stream that zlib refuses while the
// caller streams it is decoded whole by libdeflate once more (DecodeRefused), from the same
// compressed bytes a worker reads, and the caller goes on from libdeflate's bytes when it
// accepts them: an entry is sound when either inflater decodes it, on every path.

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
  // Not whole because libdeflate refused the entry's stream (DecodeRefused would refuse it too).
  bool Refused = false;
  platform::PageBuffer Bytes;
  std::size_t Size = 0;
  std::uint32_t Crc = 0;
};

class DecodeAhead {
 public:
  // The input buffer a decoder keeps from entry to entry; the compressed bytes of a larger
  // entry are read into a buffer of their own, freed once it is decoded.
  static constexpr std::size_t kKeptInput = 256 * 1024;
  // What one decoder holds whatever it decodes, counted in the budget from the start: its kept
  // input buffer and libdeflate's state (a few KiB).
  static constexpr std::size_t kWorkerMemory = kKeptInput + 64 * 1024;

  // `source` is read by the workers (or by Await on the calling thread when `threads` < 2) and
  // must outlive this object; it may be the caller's own stream only when `threads` < 2.
  // `records` and the trailer's `directoryOffset` tell where each entry's data may end. At most
  // as many workers start as fit half the budget.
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

  // For the caller only, on its own thread: entry `index` decoded whole by libdeflate from the
  // same compressed bytes a worker reads, for a stream that zlib refused while the caller
  // streamed it. Not whole (and Refused when libdeflate refused it) for an entry that decoding
  // ahead never decodes whole (stored, damaged record, above WholeEntryLimit), whatever the
  // budget leaves. Its memory is outside the budget: one entry at a time, at most
  // WholeEntryLimit bytes and its compressed bytes, for a stream that no writer produces.
  DecodedEntry DecodeRefused(int index);

  // The workers running, and the most bytes the budget counted at once so far.
  int Workers() const { return static_cast<int>(workers_.size()); }
  std::size_t PeakHeld() const;

 private:
  // Where an entry's data lie and what decoding it whole holds in memory.
  struct Place {
    std::int64_t Offset = 0;
    std::int64_t Span = 0;  // compressed bytes it may read: at most its stream's bound
    std::int32_t Size = 0;
    bool Decodable = false;  // compressed, its record sound, and within WholeEntryLimit
    bool Whole = false;      // inflated in one piece ahead; otherwise streamed by the caller
    // What the budget counts for it while it is decoded, and once it is.
    std::size_t Cost() const { return Whole ? static_cast<std::size_t>(Size) + InputCost() : 0; }
    std::size_t DecodedCost() const { return Whole ? static_cast<std::size_t>(Size) : 0; }
    std::size_t InputCost() const {
      return static_cast<std::size_t>(Span) > kKeptInput ? static_cast<std::size_t>(Span) : 0;
    }
  };
  enum class SlotState { Free, Busy, Ready };
  struct Slot {
    SlotState State = SlotState::Free;
    std::size_t Charge = 0;  // what the budget counts for its entry
    DecodedEntry Entry;
  };
  class Decoder;

  static int PlannedWorkers(int threads, std::size_t entries, const DecodeLimits& limits);
  static std::size_t RoomBeside(const DecodeLimits& limits, int decoders);
  static std::vector<Place> PlacesOf(const std::vector<TZLBFileRec>& records,
                                     std::int64_t directoryOffset, std::int64_t archiveSize,
                                     const DecodeLimits& limits, std::size_t room);
  std::size_t ReadAt(std::int64_t offset, char* destination, std::size_t count);
  DecodedEntry Decode(const Place& place, Decoder& decoder, platform::PageBuffer* reuse = nullptr,
                      bool keepLarge = false);
  void StartWorkers(int count);
  void StartInline();
  const DecodedEntry& AwaitInline(const Place& place);
  void ReleaseInline();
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
  std::size_t reserved_ = 0;           // the decoders' own memory
  std::size_t held_ = 0;               // reserved_ and the charges of the entries not released
  std::size_t peakHeld_ = 0;
  bool stopping_ = false;

  // Without workers, Await decodes on the calling thread into inlineEntry_; without even that
  // decoder, every entry is streamed (streamed_).
  std::unique_ptr<Decoder> inlineDecoder_;
  DecodedEntry inlineEntry_;
  platform::PageBuffer spare_;    // the buffer of the entry before, for the next
  std::size_t inlineCharge_ = 0;  // what the budget counts for the two and the large input
  const DecodedEntry streamed_;
  // DecodeRefused's decoder when there is no inline one, made when it is first needed.
  std::unique_ptr<Decoder> refusedDecoder_;
  std::vector<std::unique_ptr<Decoder>> decoders_;  // one per worker
  std::vector<std::thread> workers_;
};

}  // namespace zlb
