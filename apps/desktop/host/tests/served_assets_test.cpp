/*
 * Checks how the host finds, unpacks and describes the UI files built into it, and the start-up
 * context that goes with them. The ServedAssets tests call serve_asset, asset_key_for_path and
 * mime_type_for with small hand-made inputs, so they do not depend on the real bundle. The
 * EmbeddedTable tests send the same lookup through embedded_assets() and therefore fail when the
 * built-in page, logo or branding changes. The last test compares the generated context with
 * literal values, which have to be updated together with the product's configuration.
 */
#include "core/served_assets.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <regex>

#include "core/app_context.h"

namespace tarnvale {
namespace {

// Produces the Brotli form that table entries are stored in, so a test can compare what
// serve_asset returns with the plain text it started from.
std::vector<unsigned char> compress(const std::string& text) {
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  // `size` goes in as the buffer's capacity and comes back as the number of bytes written, so the
  // buffer must be cut to it afterwards; otherwise the entry would carry trailing zeros.
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                                    reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

// Turns a missing asset into visible text, so a failed lookup shows up as a readable mismatch
// instead of a dereferenced empty optional.
std::string text_of(const std::optional<ServedAsset>& asset) {
  return asset ? std::string(asset->body.begin(), asset->body.end()) : std::string("<none>");
}

TEST(ServedAssets, DecompressesTheRequestedEntryAndAnswersNothingForOthers) {
  const auto page = compress("<!doctype html><p>页</p>");
  const auto script = compress(std::string(100000, 'x'));
  // Stands for an entry that is present but cannot be decompressed; the lookup must answer nothing
  // for it, just as for an unknown key.
  const unsigned char broken[] = {1, 2, 3, 4};
  // The entries hold only pointers and sizes, so `page`, `script` and `broken` must stay alive for
  // as long as the table is used.
  const EmbeddedAsset table[] = {{"/index.html", page.data(), page.size()},
                                 {"/assets/index-abc.js", script.data(), script.size()},
                                 {"/broken.css", broken, sizeof broken}};
  EXPECT_EQ(text_of(serve_asset(table, "/index.html")), "<!doctype html><p>页</p>");
  EXPECT_EQ(serve_asset(table, "/index.html")->mime_type, "text/html");
  EXPECT_EQ(serve_asset(table, "/assets/index-abc.js")->body.size(), 100000u);
  // Keys match exactly: another letter case, a missing leading slash, a bare folder or a path with
  // ".." finds nothing, because turning a request path into a key is the job of
  // asset_key_for_path.
  for (const char* missing : {"/missing.js", "/INDEX.HTML", "index.html", "/assets/", "/../index.html"}) {
    EXPECT_FALSE(serve_asset(table, missing)) << missing;
  }
  EXPECT_FALSE(serve_asset(table, "/broken.css"));
}

TEST(ServedAssets, MapsRequestPathsToKeys) {
  // The query or fragment goes first and the empty-path rule applies to what is left: "/?x"
  // becomes "/" and then "/index.html". A path without a leading slash gains one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/", "/index.html"},        {"", "/index.html"},        {"/index.html", "/index.html"},
      {"/a.js?v=2", "/a.js"},      {"/a.js#top", "/a.js"},     {"/?x", "/index.html"},
      {"brand.json", "/brand.json"}};
  for (const auto& [path, key] : cases) EXPECT_EQ(asset_key_for_path(path), key) << path;
}

TEST(ServedAssets, KnowsTheTypesOfTheBundlesFiles) {
  // The extension is matched without regard to case and only within the last path segment, so the
  // dot in "/dir.d/file" does not count and the generic type is the answer.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/index.html", "text/html"},      {"/assets/i-1.js", "text/javascript"},
      {"/assets/i-1.css", "text/css"},   {"/brand.json", "application/json"},
      {"/logo.png", "image/png"},        {"/LOGO.PNG", "image/png"},
      {"/f.woff2", "font/woff2"},        {"/i.svg", "image/svg+xml"},
      {"/noextension", "application/octet-stream"}, {"/dir.d/file", "application/octet-stream"}};
  for (const auto& [key, type] : cases) EXPECT_EQ(mime_type_for(key), type) << key;
}

TEST(ServedAssets, ThePolicyForbidsInlineAndForeignScriptPluginsAndBaseRewriting) {
  const std::string policy = kContentSecurityPolicy;
  // The semicolon belongs to the match: it proves that 'self' is the whole source list, with
  // nothing added after it.
  EXPECT_NE(policy.find("script-src 'self';"), std::string::npos);
  EXPECT_NE(policy.find("object-src 'none'"), std::string::npos);
  EXPECT_NE(policy.find("base-uri 'none'"), std::string::npos);
  EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
  EXPECT_EQ(policy.find("script-src 'self' 'unsafe-inline'"), std::string::npos);
}

// The table built into this program from the UI bundle.
class EmbeddedTable : public ::testing::Test {
 protected:
  std::optional<ServedAsset> get(const std::string& key) { return serve_asset(embedded_assets(), key); }
};

TEST_F(EmbeddedTable, ServesThePageWithItsStartUpPlaceholder) {
  const std::string page = text_of(get("/index.html"));
  EXPECT_NE(page.find("<html lang=\"zh-CN\">"), std::string::npos);
  EXPECT_NE(page.find("<title>Tarnvale</title>"), std::string::npos);
  EXPECT_NE(page.find("<script type=\"module\""), std::string::npos);
  EXPECT_NE(page.find("src=\"./logo.png\""), std::string::npos);
  EXPECT_NE(page.find("正在启动…"), std::string::npos);
  EXPECT_NE(page.find("#f5f6f7"), std::string::npos);
  EXPECT_NE(page.find("#67c23a"), std::string::npos);
  // Every script and stylesheet the page names is in the table.
  const std::regex reference(R"((?:src|href)="(/assets/[^"]+)\")");
  // Counted so that the loop cannot pass by matching nothing. The logo's "./logo.png" is not among
  // the matches, since the pattern wants a path starting with "/assets/".
  int references = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), reference); it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(get((*it)[1].str())) << (*it)[1].str();
    ++references;
  }
  EXPECT_GE(references, 1);
}

TEST_F(EmbeddedTable, ServesTheLogoUnderBothNamesWithIdenticalBytes) {
  const auto logo = get("/logo.png");
  // Stops the test here when the logo is missing, because the lines below dereference it.
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->mime_type, "image/png");
  int hashed = 0;
  for (const EmbeddedAsset& asset : embedded_assets()) {
    const std::string key = asset.key;
    // Picks out the bundler's copy by the shape of its name, since the hash part changes with the
    // file's content.
    if (!std::regex_match(key, std::regex(R"(/assets/128x128-[A-Za-z0-9_-]+\.png)"))) continue;
    EXPECT_EQ(get(key)->body, logo->body) << key;
    ++hashed;
  }
  // Exactly one copy is expected; zero would mean that the comparison above never ran.
  EXPECT_EQ(hashed, 1);
}

TEST_F(EmbeddedTable, ServesTheBranding) {
  const auto brand = Json::parse(text_of(get("/brand.json")))["brand"];
  EXPECT_EQ(brand["themeColor"], "#2ea82d");
  EXPECT_EQ(brand["themeColorDark"], "#4ade80");
  EXPECT_EQ(brand["productName"], "Velmora");
  EXPECT_EQ(brand["code"], "zanrel");
  EXPECT_EQ(brand["carouselDark"], Json::array({"dark/4.jpg", "dark/5.jpg", "dark/6.jpg"}));
  EXPECT_TRUE(brand["companyName"].is_string());
}

TEST(AppContext, DescribesTheMainWindowAndTheProduct) {
  const AppContext context = generate_context();
  EXPECT_EQ(context.product_name, "Tarnvale");
  EXPECT_EQ(context.version, "0.1.26");
  EXPECT_EQ(context.description, "工艺规程编制工具");
  EXPECT_FALSE(context.identifier.empty());
  const WindowOptions& main = context.main_window;
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.page, "index.html");
  EXPECT_EQ(main.title, "Tarnvale");
  EXPECT_EQ(main.size.width, 1440);
  EXPECT_EQ(main.size.height, 900);
  // Must be an ASSERT: the next two lines read through the optional.
  ASSERT_TRUE(main.minimum_size);
  EXPECT_EQ(main.minimum_size->width, 1024);
  EXPECT_EQ(main.minimum_size->height, 700);
  EXPECT_TRUE(main.maximized);
  EXPECT_FALSE(main.decorations);
  EXPECT_FALSE(main.file_drop);
  EXPECT_FALSE(main.browser_accelerators);
  EXPECT_TRUE(main.resizable && main.closable && main.focused && main.visible);
  // The size is settled before element 0 is read, and only the ending of the endpoint is compared,
  // which leaves its host open.
  ASSERT_EQ(context.updater.endpoints.size(), 1u);
  EXPECT_TRUE(context.updater.endpoints[0].ends_with("/tarnvale/latest.json"));
  EXPECT_EQ(context.updater.install_mode, "quiet");
  EXPECT_FALSE(context.assets.empty());
}

}  // namespace
}  // namespace tarnvale
