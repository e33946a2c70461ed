# Installation settings fixed when the program is built. Development defaults; a release build passes
# its own values with -D on the CMake command line. Secrets here are compiled in and never logged.
set(TARNVALE_IDENTIFIER "org.tarnvale.editor" CACHE STRING "Reverse-domain application identifier")
set(TARNVALE_UPDATE_MANIFEST_URL "https://updates.tarnvale.invalid/tarnvale/latest.json" CACHE STRING "Release manifest address")
set(TARNVALE_UPDATE_PUBKEY "" CACHE STRING "Update-signature public key (minisign, Base64)")
set(TARNVALE_WEBSITE_DOMAIN "tarnvale.invalid" CACHE STRING "Domain (and subdomains) open_website may open")
set(TARNVALE_CODEC_KEY_LABEL "tarnvale-dev-codec" CACHE STRING "Transport codec key label")
set(TARNVALE_PASSCODE_KEY_TEXT "tarnvale-dev-passcode" CACHE STRING "Pass-code key text")
set(TARNVALE_ENVELOPE_PASSPHRASE "tarnvale-dev-envelope" CACHE STRING "File envelope environment passphrase")
set(TARNVALE_ENVELOPE_LABEL "tarnvale-dev" CACHE STRING "File envelope environment label")
# Branding values served in "/brand.json".
set(TARNVALE_BRAND_COMPANY_NAME "" CACHE STRING "Company name appended to the page title (empty: none)")
set(TARNVALE_BRAND_WEBSITE "https://tarnvale.invalid" CACHE STRING "Website carried in the branding")
set(TARNVALE_BRAND_VENDOR "Tarnvale" CACHE STRING "Vendor carried in the branding")
set(TARNVALE_BRAND_PHONE "" CACHE STRING "Telephone shown in the About dialog")
set(TARNVALE_BRAND_EMAIL "" CACHE STRING "E-mail address shown in the About dialog")
set(TARNVALE_BRAND_ADDRESS "" CACHE STRING "Postal address shown in the About dialog")
set(TARNVALE_BRAND_EXCHANGE_FEATURE "数据交换：可与企业的其他系统交换工艺数据。" CACHE STRING "About dialog line on exchanging process data with the maker's other systems")

# The converter the host runs. Its expected SHA-256 (64 hexadecimal digits) is taken at build time from
# the plintor built in the same build; a build without the converter, or one that ships a converter
# built elsewhere, passes it here. With no digest at all every converter file is refused.
set(TARNVALE_CONVERTER_SHA256 "" CACHE STRING "SHA-256 of the plintor shipped beside the host (empty: the one built here)")
# Development fallback when no plintor lies beside the host: the build tree's converter. Release builds
# pass -DTARNVALE_DEV_CONVERTER= so that the second location does not exist in them.
set(TARNVALE_DEV_CONVERTER "${CMAKE_BINARY_DIR}/converter/app/plintor" CACHE FILEPATH "Development converter (empty: none)")
