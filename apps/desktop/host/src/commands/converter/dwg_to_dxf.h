// Converts a DWG drawing to DXF by running the converter program once, with its integrity and token
// checks, a time limit and the removal of both temporary files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "commands/converter/converter_process.h"
#include "commands/files/folder_provider.h"
#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

// The largest drawing the host converts or reads for insertion; a real process sheet's drawing is a
// few MB.
inline constexpr std::size_t kDrawingSizeLimit = 200u * 1024 * 1024;

// The refusal of a drawing larger than `limit` bytes.
std::string drawing_too_large_text(std::size_t limit);

struct ConverterSettings {
  // The host's own program file; the converter is looked for beside it.
  std::function<Outcome<std::filesystem::path>()> program_file;
  std::string converter_file_name = "plintor";
  // Looked up when there is no converter beside the program; empty: no second location.
  std::filesystem::path development_converter;
  // SHA-256 of the converter that may run, 64 lower-case hexadecimal digits.
  std::string expected_digest;
  // The per-user application-data folder; "tmp" in it holds the temporary drawing files.
  FolderProvider app_data;
  std::size_t size_limit = kDrawingSizeLimit;
  // A DXF larger than this is not read into memory.
  std::size_t result_limit = 1024u * 1024 * 1024;
  ConverterLimits limits;
};

// The installation's settings: the converter beside /proc/self/exe, the build's development converter
// and digest, and the per-user folder of the environment.
ConverterSettings default_converter_settings();

// The refusal of a drawing larger than the settings' size limit.
std::string drawing_too_large_text(const ConverterSettings& settings);

// Runs to its end on the calling thread (up to the time limit).
Outcome<Bytes> dwg_to_dxf(const ConverterSettings& settings, const Bytes& drawing);

}  // namespace tarnvale
