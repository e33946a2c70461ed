# The updater's libraries: libsoup 3 (HTTPS, certificates checked through GIO's TLS back end) for the
# manifest and the package, libsodium for their Ed25519 signatures. Plain GLib, no GTK.
pkg_check_modules(UPDATER_LIBS REQUIRED IMPORTED_TARGET libsoup-3.0 libsodium)
target_link_libraries(tarnvale_core PUBLIC PkgConfig::UPDATER_LIBS)
