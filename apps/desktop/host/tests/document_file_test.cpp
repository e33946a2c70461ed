// Saving a document into a sealed package file and opening it again, in the host: the assets come
// from the store and go back to it, the envelope is the one the page's own code seals and opens.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "commands/assets/asset_store.h"
#include "commands/files/document_files.h"
#include "commands/files/handed_out_paths.h"
#include "commands/package/document_file_commands.h"
#include "commands/package/envelope.h"
#include "commands/package/package.h"
#include "core/base64.h"
#include "files_test_helpers.h"
#include "support/call_recorder.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::bytes_of;
using testing::TempFolder;

const char* const kPassword = "local-package-key-of-this-machine-0123456789=";

Bytes file_bytes(const fs::path& path) { return bytes_of(testing::read_text(path)); }
void put_file_bytes(const fs::path& path, const Bytes& bytes) {
  testing::write_text(path, std::string(bytes.begin(), bytes.end()));
}

// Each test gets its own temporary folder, asset store and list of handed-out paths. The commands
// are registered in the constructor, and two assets are stored there, so tests can refer to them
// by the keys photo_ and drawing_. root_ is declared first because the constructor and the lambda
// given to the commands use it.
class DocumentFileTest : public ::testing::Test {
 protected:
  DocumentFileTest() {
    DocumentFileCommandOptions options;
    options.handed_out = handed_out_;
    options.asset_folder = [this]() -> Outcome<fs::path> { return root_ / "appdata"; };
    // Only these three paths may be read or written. The folder missing-folder is never created,
    // so c.tv passes the path check and then fails on the disk, which separates the two kinds of
    // error.
    for (const char* name : {"a.tv", "b.tvx", "missing-folder/c.tv"}) handed_out_->add((root_ / name).string());
    add_document_file_commands(table_, std::move(options));
    // The length is 3 bytes for the escapes and 12 for " photo bytes", 15 in all.
    photo_ = store(bytes_of(std::string("\xFF\xD8\xFF photo bytes", 15)));
    drawing_ = store(bytes_of("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n"));
  }

  // Puts data into the store through asset_write, the host's own function, and returns the key the
  // store chose, so no test has to work out a digest.
  std::string store(const Bytes& data) {
    auto key = asset_write([this]() -> Outcome<fs::path> { return root_ / "appdata"; }, data);
    EXPECT_TRUE(key.ok());
    return key.value();
  }
  fs::path asset_path(const std::string& md5) const { return root_.path() / "appdata" / "assets" / md5; }

  // Runs the registered body straight from the table, without a dispatcher. The count check
  // demands that each command has answered exactly once by the time it returns.
  Answer call(const std::string& name, const Json& arguments) {
    Answer answer;
    CallArguments args(name, arguments);
    CommandCall call{args, nullptr, "main", nullptr, testing::recording_reply(answer)};
    (*table_.find(name))(call);
    EXPECT_EQ(answer.count, 1) << name;
    return answer;
  }

  // A complete and valid set of arguments; tests erase or replace single keys to reach their case.
  // The two characters of the snapshot become the numbers 123 and 125, which are the bytes of
  // "{}".
  Json save_arguments(const std::string& name, const Json& assets) const {
    return {{"path", (root_ / name).string()}, {"document", {1, 2, 3}}, {"kind", "doc"},
            {"snapshot", {'{', '}'}}, {"assets", assets}, {"password", kPassword},
            {"fileId", "ab12"}, {"label", "车间环境"}};
  }
  // Keys in extra are merged over the defaults, so a test can add an option such as storeAssets.
  Answer open(const std::string& name, const Json& passwords, const Json& extra = Json::object()) {
    Json args{{"path", (root_ / name).string()}, {"passwords", passwords}};
    args.update(extra);
    return call("open_document_file", args);
  }

  TempFolder root_;
  std::shared_ptr<HandedOutPaths> handed_out_ = std::make_shared<HandedOutPaths>();
  CommandTable table_;
  std::string photo_;
  std::string drawing_;
};

TEST_F(DocumentFileTest, SavesAndOpensADocumentWithItsAssetsPutBackIntoTheStore) {
  // photo_ is named twice on purpose: the package holds it once, as the list of two assets after
  // opening shows.
  Answer saved = call("save_document_file", save_arguments("a.tv", {photo_, drawing_, photo_}));
  ASSERT_TRUE(saved.ok) << saved.value;
  EXPECT_EQ(saved.value, (Json{{"missingAssets", Json::array()}}));
  const Bytes file = file_bytes(root_ / "a.tv");
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "QUONENC4");
  EXPECT_EQ(envelope_file_id(file), "ab12");
  EXPECT_EQ(envelope_label(file), "车间环境");

  const Bytes photo = file_bytes(asset_path(photo_));
  // With the store gone, the assets can come back only from the saved file.
  fs::remove_all(root_ / "appdata");
  Answer opened = open("a.tv", {"wrong", "", kPassword});
  ASSERT_TRUE(opened.ok) << opened.value;
  EXPECT_EQ(opened.value["opened"], true);
  // The answer gives the position of the password that fitted, not its text: "wrong" is 0, the
  // empty one is 1, kPassword is 2. A wrong or empty entry does not end the search.
  EXPECT_EQ(opened.value["password"], 2);
  EXPECT_EQ(opened.value["document"].get_binary(), (Bytes{1, 2, 3}));
  EXPECT_EQ(opened.value["kind"], "doc");
  EXPECT_EQ(opened.value["snapshot"].get_binary(), bytes_of("{}"));
  EXPECT_EQ(opened.value["assets"], (Json{photo_, drawing_}));
  EXPECT_EQ(opened.value["skipped"], Json::array());
  // The assets went into the store, so the answer carries their keys and not their contents.
  EXPECT_FALSE(opened.value.contains("data"));
  EXPECT_EQ(file_bytes(asset_path(photo_)), photo);
  EXPECT_TRUE(fs::exists(asset_path(drawing_)));
}

TEST_F(DocumentFileTest, WritesTheHeaderOfTheFieldsGiven) {
  // No label: version 3; neither: version 2; a missing snapshot and a null one alike.
  Json args = save_arguments("a.tv", Json::array());
  args.erase("label");
  args.erase("snapshot");
  ASSERT_TRUE(call("save_document_file", args).ok);
  EXPECT_EQ(testing::read_text(root_ / "a.tv").substr(0, 8), "QUONENC3");
  // Null has the same effect as an erased key. With the label already gone, this leaves neither
  // field, and the header falls back to version 2.
  args["fileId"] = nullptr;
  args["snapshot"] = nullptr;
  args["path"] = (root_ / "b.tvx").string();
  ASSERT_TRUE(call("save_document_file", args).ok);
  EXPECT_EQ(testing::read_text(root_ / "b.tvx").substr(0, 8), "QUONENC2");
  Answer opened = open("b.tvx", {kPassword});
  ASSERT_TRUE(opened.ok) << opened.value;
  EXPECT_TRUE(opened.value["snapshot"].is_null());
}

TEST_F(DocumentFileTest, SavesWithoutTheAssetsItCannotReadAndNamesThem) {
  // Shaped like a key but never stored. The other bad entry is not shaped like a key at all; both
  // are reported as missing, in the order given, and the save goes on.
  const std::string absent(32, 'c');
  Answer saved = call("save_document_file", save_arguments("a.tv", {absent, photo_, "../../etc/passwd"}));
  ASSERT_TRUE(saved.ok) << saved.value;
  EXPECT_EQ(saved.value["missingAssets"], (Json{absent, "../../etc/passwd"}));
  // The answer still lists the asset when it is told not to store it.
  Answer opened = open("a.tv", {kPassword}, {{"storeAssets", false}});
  ASSERT_TRUE(opened.ok) << opened.value;
  EXPECT_EQ(opened.value["assets"], Json{photo_});
}

TEST_F(DocumentFileTest, AnEnvelopeNoPasswordOpensTellsWhatThePageNeedsAndStoresNothing) {
  ASSERT_TRUE(call("save_document_file", save_arguments("a.tv", {photo_})).ok);
  fs::remove_all(root_ / "appdata");
  Answer opened = open("a.tv", {"wrong", "another"});
  ASSERT_TRUE(opened.ok) << opened.value;
  // No fitting password is a normal answer, not an error: the page gets the id and label from the
  // unsealed header. Comparing the whole object also proves that no other key is sent.
  EXPECT_EQ(opened.value, (Json{{"opened", false}, {"damaged", false}, {"fileId", "ab12"}, {"label", "车间环境"}}));
  EXPECT_FALSE(fs::exists(root_ / "appdata" / "assets" / photo_));
  // Nor does an empty list.
  EXPECT_EQ(open("a.tv", Json::array()).value["opened"], false);
}

TEST_F(DocumentFileTest, AFileCutShortIsDamagedAndAFlippedByteOpensWithNoPassword) {
  ASSERT_TRUE(call("save_document_file", save_arguments("a.tv", {photo_})).ok);
  const Bytes whole = file_bytes(root_ / "a.tv");
  // Length of the readable part in front of the salt; the cuts below are measured from here.
  const std::size_t header = *envelope_header_length(whole);
  struct Case {
    const char* what;
    Bytes bytes;
    bool damaged;
  };
  Bytes flipped = whole;
  // Salt, IV and tag take the first 44 bytes after the header, so offset 40 falls into the last
  // four of them, which belong to the tag.
  flipped[header + 40] ^= 0x01;
  Bytes last = whole;
  last.back() ^= 0x01;
  // The limit for "damaged" is header + 44. At 43 bytes past the header the file cannot hold salt,
  // IV and tag, so no password could help. From 44 on it is complete in form, and a failure looks
  // the same as a wrong password.
  const Case cases[] = {
      {"the magic alone", Bytes(whole.begin(), whole.begin() + 8), true},
      {"the header alone", Bytes(whole.begin(), whole.begin() + header), true},
      {"one byte short of salt, IV and tag", Bytes(whole.begin(), whole.begin() + header + 43), true},
      {"salt, IV and tag but no content", Bytes(whole.begin(), whole.begin() + header + 44), false},
      {"its tag flipped", flipped, false},
      {"its last byte flipped", last, false},
  };
  for (const Case& c : cases) {
    put_file_bytes(root_ / "a.tv", c.bytes);
    Answer opened = open("a.tv", {kPassword});
    ASSERT_TRUE(opened.ok) << c.what << ": " << opened.value;
    EXPECT_EQ(opened.value["opened"], false) << c.what;
    EXPECT_EQ(opened.value["damaged"], c.damaged) << c.what;
  }
}

TEST_F(DocumentFileTest, AssetsTheStoreRefusesAreSkippedWithItsSentence) {
  const Bytes good = bytes_of("good");
  // One letter and 31 zeros make the 32 characters of a well-formed key, but it is not the digest
  // of "good". This gets past the check of the form and fails the comparison with the content.
  const std::string good_key = "a" + std::string(31, '0');
  Outcome<Bytes> zipped = zip_package(bytes_of("doc"), "template", std::nullopt,
                                      {{"../../escape", bytes_of("x")}, {good_key, good}, {photo_, file_bytes(asset_path(photo_))}});
  ASSERT_TRUE(zipped.ok());
  // A bare package, as older versions and other tools wrote them, opens without any password.
  put_file_bytes(root_ / "b.tvx", zipped.value());
  // The password list is empty, and the null password in the answer tells that none was used.
  Answer opened = open("b.tvx", Json::array());
  ASSERT_TRUE(opened.ok) << opened.value;
  EXPECT_TRUE(opened.value["password"].is_null());
  EXPECT_EQ(opened.value["kind"], "template");
  EXPECT_EQ(opened.value["assets"], Json{photo_});
  // A refused asset does not stop the rest: the photo between the lines above is accepted, while
  // the other two are listed in package order, each with the reason for its refusal.
  EXPECT_EQ(opened.value["skipped"], (Json{{{"md5", "../../escape"}, {"reason", kMalformedAssetKey}},
                                           {{"md5", good_key}, {"reason", kAssetKeyMismatch}}}));
  EXPECT_FALSE(fs::exists(asset_path(good_key)));
}

TEST_F(DocumentFileTest, RefusesPathsNotHandedOutAndSaysWhyAWriteOrReadFailed) {
  const std::string elsewhere = (root_ / "elsewhere.tv").string();
  Json args = save_arguments("a.tv", Json::array());
  args["path"] = elsewhere;
  EXPECT_EQ(call("save_document_file", args).error_text(), std::string("写入文件失败：") + kNotHandedOutMessage);
  EXPECT_FALSE(fs::exists(elsewhere));
  // The file now exists, so the refusal below can be due only to the path not being handed out.
  testing::write_text(elsewhere, "PK");
  EXPECT_EQ(call("open_document_file", {{"path", elsewhere}, {"passwords", Json::array()}}).error_text(),
            std::string("读取文件失败：") + kNotHandedOutMessage);

  Answer unwritable = call("save_document_file", save_arguments("missing-folder/c.tv", Json::array()));
  // rfind with position 0 tests for a prefix: it can match at the start alone, and returns 0 when
  // it does.
  EXPECT_EQ(unwritable.error_text().rfind("写入文件失败：", 0), 0u) << unwritable.value;
  // The reason has to be worded exactly as write_file_bytes words it for the same path.
  EXPECT_EQ(unwritable.error_text(), write_file_bytes((root_ / "missing-folder/c.tv").string(), {1}).error());
  Answer absent = open("missing-folder/c.tv", {kPassword});
  EXPECT_EQ(absent.error_text().rfind("读取文件失败：No such file or directory", 0), 0u) << absent.value;
  // Neither an envelope nor a package, so opening fails with an error instead of answering that no
  // password fits.
  testing::write_text(root_ / "a.tv", "hello");
  EXPECT_EQ(open("a.tv", {kPassword}).error_text().rfind("不是有效的 .tv 包：", 0), 0u);
}

TEST_F(DocumentFileTest, TellsAFilesIdFromItsHeaderAlone) {
  ASSERT_TRUE(call("save_document_file", save_arguments("a.tv", {photo_})).ok);
  const Bytes sealed = file_bytes(root_ / "a.tv");
  const std::size_t header = *envelope_header_length(sealed);
  // The longest header another writer can make: both fields 255 bytes long.
  Bytes longest = bytes_of("QUONENC4");
  // Each field is preceded by one length byte, which limits it to 255. The whole header is 8 + 1 +
  // 255 + 1 + 255 = 520 bytes, so the command has to read at least that much of a file to be sure
  // of the id.
  longest.push_back(255);
  longest.insert(longest.end(), 255, 'i');
  longest.push_back(255);
  longest.insert(longest.end(), 255, 'l');
  struct Case {
    const char* what;
    Bytes bytes;
    Json id;
  };
  // A file without an id answers null, whatever it is: an older envelope, a bare package or an
  // empty file. The id is also told when everything after the header is missing, since nothing is
  // unsealed for it.
  const Case cases[] = {
      {"a sealed document", sealed, "ab12"},
      {"its header alone, the rest cut off", Bytes(sealed.begin(), sealed.begin() + header), "ab12"},
      {"a header with the longest fields", longest, std::string(255, 'i')},
      {"a header without an id", bytes_of("QUONENC2 sealed part"), nullptr},
      {"a bare package", bytes_of("PK\x03\x04 entries"), nullptr},
      {"an empty file", Bytes(), nullptr},
  };
  for (const Case& c : cases) {
    put_file_bytes(root_ / "a.tv", c.bytes);
    Answer told = call("document_file_id", {{"path", (root_ / "a.tv").string()}});
    ASSERT_TRUE(told.ok) << c.what << ": " << told.value;
    EXPECT_EQ(told.value, (Json{{"fileId", c.id}})) << c.what;
  }
  EXPECT_EQ(call("document_file_id", {{"path", (root_ / "elsewhere.tv").string()}}).error_text(),
            std::string("读取文件失败：") + kNotHandedOutMessage);
  // The same sentence as a whole read of the file gives.
  EXPECT_EQ(call("document_file_id", {{"path", (root_ / "missing-folder/c.tv").string()}}).error_text(),
            open("missing-folder/c.tv", {kPassword}).error_text());
}

TEST_F(DocumentFileTest, NeverSealsWithAnEmptyPasswordAndKeepsTheOldFile) {
  // An existing file shows that the refusal comes before anything is written over it.
  testing::write_text(root_ / "a.tv", "old");
  Json args = save_arguments("a.tv", {photo_});
  args["password"] = "";
  EXPECT_EQ(call("save_document_file", args).error_text(), "保存失败：本机文件密钥为空");
  EXPECT_EQ(testing::read_text(root_ / "a.tv"), "old");
}

TEST_F(DocumentFileTest, ThePasswordIsInNoAnswer) {
  Json args = save_arguments("a.tv", {photo_});
  args["path"] = (root_ / "missing-folder/c.tv").string();
  // Saving and opening both fail here, because the folder does not exist. Whatever the errors
  // quote from the call, the password must not be among it.
  EXPECT_EQ(call("save_document_file", args).value.dump().find(kPassword), std::string::npos);
  EXPECT_EQ(open("missing-folder/c.tv", {kPassword}).value.dump().find(kPassword), std::string::npos);
}

// Envelopes of versions 2, 3 and 4 that the page's own code sealed.
TEST(EnvelopeTest, OpensWhatThePageSealed) {
  std::ifstream in(std::string(TARNVALE_UI_TEST_FIXTURES) + "/envelopes-v2-v4.json");
  ASSERT_TRUE(in) << TARNVALE_UI_TEST_FIXTURES;
  std::stringstream text;
  text << in.rdbuf();
  const Json fixture = Json::parse(text.str());
  const std::string password = fixture["password"];
  for (const char* version : {"v2", "v3", "v4"}) {
    const auto file = base64_decode(fixture["files"][version].get<std::string>());
    ASSERT_TRUE(file) << version;
    const auto package = unseal_envelope(*file, password);
    ASSERT_TRUE(package) << version;
    // The page's test host wrote its stand-in archive inside.
    EXPECT_EQ(std::string(package->begin(), package->begin() + 8), "FAKEZIP:") << version;
    // The same file must give nothing for a password that differs by one added character.
    EXPECT_FALSE(unseal_envelope(*file, password + "x")) << version;
  }
}

TEST(EnvelopeTest, ReadsHeaderFieldsAsThePageDoesAndCutsThemAt120Bytes) {
  std::string id;
  for (int i = 0; i < 41; ++i) id += "工";  // 123 bytes: the cut ends inside the 41st character
  auto sealed = seal_envelope(bytes_of("pkg"), "pw", id, std::string(130, 'L'));
  ASSERT_TRUE(sealed.ok());
  // size counts bytes, not characters: 120 bytes of id are 40 characters of three bytes each.
  EXPECT_EQ(envelope_file_id(sealed.value())->size(), 120u);
  EXPECT_EQ(*envelope_label(sealed.value()), std::string(120, 'L'));
  // Shortened header fields do not affect the sealed content, which opens unchanged.
  EXPECT_EQ(unseal_envelope(sealed.value(), "pw"), bytes_of("pkg"));
  // A character cut short reads as one replacement character, as the web platform's decoder gives it.
  Bytes cut_id = bytes_of("QUONENC3");
  // The length byte covers the four bytes below. E5 opens a three-byte character and B7 continues
  // it, but 62 cannot, so E5 B7 becomes one replacement character and 62 stays the letter b.
  cut_id.push_back(4);
  for (int b : {0x61, 0xE5, 0xB7, 0x62}) cut_id.push_back(static_cast<std::uint8_t>(b));
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(envelope_file_id(cut_id), "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace tarnvale
