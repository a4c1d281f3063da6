# The cloud password goes to the desktop keyring (Secret Service) through libsecret.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
target_link_libraries(edgefall_engine PUBLIC PkgConfig::LIBSECRET)
