#include "platform/speech/speech_link.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/speech/speech_process.h"
#include "platform/speech/speech_sender.h"

extern char** environ;

namespace platform::detail {

namespace {

// What the speech process may hold unsent for the game: a few screens' worth of lines. Beyond
// it, lines are dropped rather than kept waiting.
constexpr int kSocketRoom = 64 * 1024;
// Reports read at one call at most: a process gone wrong cannot keep a frame reading.
constexpr int kMostReports = 256;

}  // namespace

SpeechLink::SpeechLink(std::string program, std::string clientName,
                       std::function<Clock::time_point()> now)
    : program_(std::move(program)), clientName_(std::move(clientName)), now_(std::move(now)) {}

SpeechLink::~SpeechLink() {
  // The process sees its socket close and ends; nothing here waits for it.
  if (socket_ >= 0) ::close(socket_);
}

bool SpeechLink::start() {
  const Clock::time_point now = now_();
  if (started_ && now - lastStart_ < kRestartAfter) return false;
  started_ = true;
  lastStart_ = now;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
  int theirs = ends[1];
  // Its end must land on its own number; one already there is moved off it first.
  if (theirs == kSpeechProcessSocket) {
    theirs = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kSpeechProcessSocket + 1);
    ::close(ends[1]);
  }
  ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &kSocketRoom, sizeof kSocketRoom);
  ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, theirs, kSpeechProcessSocket);
  // The library writes its complaints to standard error; the game says what is wrong itself.
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&files, fd, "/dev/null", O_RDWR, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, usual;
  sigemptyset(&none);
  sigemptyset(&usual);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&usual, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &usual);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const std::string parent = std::to_string(::getpid());
  std::string argument(kSpeechProcessArgument);
  std::array<char*, 5> argv{program_.data(), argument.data(), const_cast<char*>(parent.c_str()),
                            clientName_.data(), nullptr};
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program_.c_str(), &files, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  ::close(theirs);
  if (failed != 0) {
    ::close(ends[0]);
    problem_ = "cannot start the speech process";
    return false;
  }
  socket_ = ends[0];
  pid_ = pid;
  connected_ = false;
  // Lines sent to a process gone count as done: nothing will say them.
  lastDone_ = lastSent_;
  if (rate_ != 0) send(encodeOrder({SpeechOrder::What::kRate, {}, 0, 0, rate_, {}}), false);
  return true;
}

bool SpeechLink::running() {
  readReports();
  if (socket_ >= 0) return true;
  return start();
}

void SpeechLink::send(const std::string& packet, bool line) {
  if (socket_ < 0) return;
  const ssize_t sent = ::send(socket_, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (sent >= 0) {
    if (line) ++lastSent_;
    return;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;  // full: dropped
  ended();
}

void SpeechLink::say(const std::string& text, SpeechKind kind, std::uint64_t group) {
  if (!running()) return;
  SpeechOrder order;
  order.kind = kind;
  order.number = lastSent_ + 1;
  order.group = group;
  order.text = text;
  send(encodeOrder(order), true);
}

void SpeechLink::hush() {
  if (!running()) return;
  send(encodeOrder({SpeechOrder::What::kHush, {}, lastSent_, 0, 0, {}}), false);
}

void SpeechLink::connect() {
  if (running()) send("C", false);
}

void SpeechLink::setRate(int rate) {
  rate_ = rate;
  if (socket_ >= 0) send(encodeOrder({SpeechOrder::What::kRate, {}, 0, 0, rate, {}}), false);
}

bool SpeechLink::done() {
  readReports();
  return socket_ < 0 || !connected_ || lastDone_ >= lastSent_;
}

std::string SpeechLink::problem() {
  readReports();
  // The reason without the library's own words in brackets, which may hold a long address.
  return problem_.substr(0, problem_.find(" ("));
}

void SpeechLink::readReports() {
  if (socket_ < 0) return;
  std::array<char, 512> packet;
  for (int i = 0; i < kMostReports; ++i) {
    const ssize_t got = ::recv(socket_, packet.data(), packet.size(), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (got <= 0) {
      ended();
      return;
    }
    const std::optional<SpeechReport> report =
        decodeReport(std::string_view(packet.data(), static_cast<std::size_t>(got)));
    if (!report) continue;
    switch (report->what) {
      case SpeechReport::What::kDone:
        if (report->number <= lastSent_ && report->number > lastDone_) lastDone_ = report->number;
        break;
      case SpeechReport::What::kConnected:
        connected_ = true;
        problem_.clear();
        break;
      case SpeechReport::What::kProblem:
        connected_ = false;
        problem_ = report->problem;
        if (!told_) {
          told_ = true;
          std::fprintf(stderr, "speech: %s; playing on without speech\n", problem_.c_str());
          std::fflush(stderr);
        }
        break;
    }
  }
}

void SpeechLink::ended() {
  ::close(socket_);
  socket_ = -1;
  connected_ = false;
  int status = 0;
  // Reaped when it has ended; one that lingers is left to end by itself.
  if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
  if (problem_.empty()) problem_ = "the speech service broke off";
}

}  // namespace platform::detail
