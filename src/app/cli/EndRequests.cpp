// EndRequests: a self-pipe, since a signal handler may do little more than write a byte.
#include "app/cli/EndRequests.h"

#include <fcntl.h>
#include <unistd.h>

namespace kw::cli {
namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t lastSignal = 0;

void OnEndSignal(int signal) {
  lastSignal = signal;
  const char byte = 1;
  (void)!::write(signalPipe[1], &byte, 1);
}

}  // namespace

EndRequests::EndRequests() {
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  lastSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &oldTerm_);
  ::sigaction(SIGINT, &action, &oldInt_);
  installed_ = true;
}

EndRequests::~EndRequests() {
  if (!installed_) return;
  ::sigaction(SIGTERM, &oldTerm_, nullptr);
  ::sigaction(SIGINT, &oldInt_, nullptr);
  ::close(signalPipe[0]);
  ::close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
}

int EndRequests::ReadableOnSignal() const {
  return signalPipe[0];
}

void EndRequests::Drain() const {
  char bytes[64];
  while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
}

void EndRequests::Wake() const {
  const char byte = 0;
  (void)!::write(signalPipe[1], &byte, 1);
}

int EndRequests::Received() const {
  return lastSignal;
}

void EndRequests::EndLikeTheSignal() {
  const int signal = lastSignal;
  if (signal == 0) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  installed_ = false;
  ::raise(signal);
}

}  // namespace kw::cli
