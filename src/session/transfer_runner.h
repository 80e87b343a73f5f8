#pragma once

struct TransferOrder;

// What writes a profile into the keyboard for the profile sequence. The sequence starts
// every transfer it decides on itself, so no request can leave one unstarted.
class TransferRunner {
 public:
  virtual ~TransferRunner() = default;
  // Starts the transfer; its answer comes back through ProfileSequence::Finish (possibly
  // before this returns, from a modal progress window's loop). False when it could not
  // start: nothing was sent and no answer will come.
  [[nodiscard]] virtual bool Start(const TransferOrder& order) = 0;
};
