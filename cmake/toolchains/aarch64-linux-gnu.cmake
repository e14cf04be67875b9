# Cross build for 64-bit Arm Linux with Debian's cross toolchain (crossbuild-essential-arm64) against the
# arm64 builds of the libraries (Debian multiarch, below /usr/lib/aarch64-linux-gnu). scripts/setup-arm64
# installs both; scripts/test --arch arm64 builds with this file in build/arm64.
#
# The test programs run under qemu-user: ctest and the test discovery start each one through
# CMAKE_CROSSCOMPILING_EMULATOR. They run on the multiarch arm64 loader and C library (/lib/aarch64-linux-gnu,
# which the arm64 -dev packages bring), not on the cross toolchain's copy in /usr/aarch64-linux-gnu: that
# loader finds its libraries through the machine's own /etc/ld.so.cache, which lists the multiarch C
# library, and a loader of one glibc build with the C library of another hangs in the first
# pthread_create.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

find_program(TARVELO_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TARVELO_QEMU_AARCH64}")

# Programs (python3, javac, msgfmt, ...) are the build machine's; libraries, headers and CMake packages
# are looked up in the arm64 multiarch folders first. Debian keeps both architectures under /usr, so
# the root path stays / and the library architecture picks the folder.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config reads the arm64 .pc files only, so no amd64 library slips into the link.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

