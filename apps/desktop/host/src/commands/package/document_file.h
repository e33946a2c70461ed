// Saving a document into a ".tv"/".tvx" file and opening one, in the host: the package's assets come
// from and go to the asset store here, so the package bytes never cross to the page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/files/folder_provider.h"
#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

struct DocumentToSave {
  Bytes document;  // the encoded document record
  std::string kind;
  std::optional<Bytes> snapshot;
  std::vector<std::string> asset_keys;  // in package order; repeats are packed once
  std::string password;                 // never empty; wiped by the caller
  std::string file_id;
  std::string label;
};

struct SavedDocument {
  // Keys whose asset the store does not hold or could not read; the file lacks them.
  std::vector<std::string> missing_assets;
};

// Zips the document with its assets, seals it and replaces the file at `path` as write_file_bytes does.
Outcome<SavedDocument> save_document_file(const std::string& path, const DocumentToSave& document,
                                          const FolderProvider& asset_folder);

struct SkippedAsset {
  std::string md5;
  std::string reason;  // the store's sentence
};

struct OpenedDocumentFile {
  bool opened = false;
  // When not opened: an envelope too short to hold its sealed part, and its header's fields.
  bool damaged = false;
  std::optional<std::string> file_id;
  std::optional<std::string> label;
  // When opened: which password did (none for a bare package), and the package's content.
  std::optional<std::size_t> password_index;
  Bytes document;
  std::string kind;
  std::optional<Bytes> snapshot;
  std::vector<std::string> assets;  // stored (or, without storing, held by the package)
  std::vector<SkippedAsset> skipped;
};

// Reads the file at `path`, unseals it with the first of `passwords` that works and unzips it; with
// `store_assets` the package's assets go into the asset store. A package that cannot be read fails
// with its sentence; an envelope no password opens answers `opened == false`.
Outcome<OpenedDocumentFile> open_document_file(const std::string& path, const std::vector<std::string>& passwords,
                                               bool store_assets, const FolderProvider& asset_folder);

Json opened_document_json(OpenedDocumentFile opened);

// The file id in the envelope header of the file at `path`, read from the file's first bytes alone;
// nullopt for a bare package, a header without one, or a file that is no envelope.
Outcome<std::optional<std::string>> document_file_id(const std::string& path);

}  // namespace tarnvale
