// Runs the converter once: started from an already opened (and checked) program file, standard output
// to /dev/null, standard error collected, killed at the time limit, and always reaped.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "commands/files/outcome.h"

namespace tarnvale {

struct ConverterLimits {
  std::chrono::milliseconds time_limit{60000};
  std::chrono::milliseconds poll_interval{50};
  // How long standard error is still read after the converter ended (a child it left behind may hold
  // the pipe open).
  std::chrono::milliseconds stderr_grace{2000};
  // Only the last bytes of standard error are kept.
  std::size_t stderr_keep = 64 * 1024;
  // When set and true, the run stops the converter at its next status query (the host is closing).
  const std::atomic<bool>* cancel = nullptr;
};

struct ConverterEnd {
  enum class How { exited, timed_out, status_failed, cancelled };
  How how = How::exited;
  int exit_code = 0;         // for `exited`; a converter killed by a signal counts as 128 + the signal
  std::string stderr_text;   // UTF-8 text, or empty when what it wrote is not UTF-8
  std::string status_error;  // for `status_failed`: the system's wording
};

// `program_fd` is executed as it is (the descriptor that was hashed), so the file cannot be swapped
// in between. `arguments` follow argv[0]; `extra_environment` entries ("NAME=value") replace any of the
// same name in the host's environment. The failure text is why the program could not be started.
Outcome<ConverterEnd> run_converter(int program_fd, const std::string& program_name,
                                    const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& extra_environment, const ConverterLimits& limits);

// The kept tail of standard error as text: at most `keep` bytes, starting on a character boundary when
// anything before it was dropped (`cut_before`, or more than `keep` bytes); empty when not UTF-8.
std::string stderr_tail_text(std::string_view bytes, std::size_t keep, bool cut_before = false);

}  // namespace tarnvale
