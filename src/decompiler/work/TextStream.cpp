// Tasks are numbered through the whole stream and claimed in rising order, at most a window
// beyond the last consumed one, so the text of task i lives in slot i % window; a run is a
// segment of those numbers. Dropping moves every number not yet consumed out of reach, so a
// slot never holds a text that a later task of the same number could be taken for.
#include "decompiler/work/TextStream.h"

namespace kw {

TextStream::TextStream(size_t window)
    : texts_(window == 0 ? 1 : window), problems_(texts_.size()), made_(texts_.size(), 0) {}

const TextStream::Segment& TextStream::SegmentOf(size_t task) const {
  for (const Segment& s : segments_)
    if (task < s.first + s.run.count) return s;
  return segments_.back();  // not reached: every claimable task lies in a segment
}

void TextStream::MakeNext(std::unique_lock<std::mutex>& lock) {
  const size_t i = next_++;
  ++making_;
  const Segment& segment = SegmentOf(i);
  const std::shared_ptr<const Produce> produce = segment.run.produce;
  const size_t local = i - segment.first;
  const size_t slot = i % texts_.size();
  TextBlock& text = texts_[slot];
  lock.unlock();
  text.Clear();
  Status problem = (*produce)(local, text);
  lock.lock();
  problems_[slot] = std::move(problem);
  made_[slot] = i + 1;
  --making_;
  if (callerWaits_) madeOne_.notify_one();
}

void TextStream::AwaitMade(std::unique_lock<std::mutex>& lock) {
  callerWaits_ = true;
  madeOne_.wait(lock);
  callerWaits_ = false;
}

void TextStream::Help() {
  std::unique_lock lock(mutex_);
  while (next_ < end_) {
    if (Claimable()) {
      MakeNext(lock);
    } else {
      ++helpersWaiting_;
      roomMade_.wait(lock);
      --helpersWaiting_;
    }
  }
}

void TextStream::DropUnconsumed(std::unique_lock<std::mutex>& lock) {
  end_ = consumed_;  // nothing more is claimed; waiting helpers leave
  if (helpersWaiting_) roomMade_.notify_all();
  while (making_ > 0) AwaitMade(lock);
  next_ = consumed_;
  std::fill(made_.begin(), made_.end(), 0);
  segments_.clear();
}

void TextStream::Drop() {
  std::unique_lock lock(mutex_);
  DropUnconsumed(lock);
}

size_t TextStream::ConsumeRun(const Run& run, const Consume& consume, const Run* prepare) {
  std::unique_lock lock(mutex_);
  const bool prepared = run.key != kNoKey && !segments_.empty() &&
                        segments_.front().run.key == run.key &&
                        segments_.front().run.count == run.count;
  if (!prepared) {
    DropUnconsumed(lock);
    segments_.push_back({end_, run});
    end_ += run.count;
  }
  const size_t first = segments_.front().first;
  if (prepare && prepare->count > 0 && segments_.size() == 1) {
    segments_.push_back({end_, *prepare});
    end_ += prepare->count;
  }
  if (helpersWaiting_) roomMade_.notify_all();

  for (size_t j = first; j < first + run.count; ++j) {
    const size_t slot = j % texts_.size();
    while (made_[slot] != j + 1) {
      if (Claimable())
        MakeNext(lock);
      else
        AwaitMade(lock);
    }
    lock.unlock();
    const bool goOn = consume(j - first, texts_[slot], problems_[slot]);
    lock.lock();
    consumed_ = j + 1;
    if (helpersWaiting_) roomMade_.notify_all();
    if (!goOn) {
      DropUnconsumed(lock);
      return j + 1 - first;
    }
  }
  segments_.pop_front();
  return run.count;
}

}  // namespace kw
