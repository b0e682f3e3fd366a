#pragma once
// The files the build drew or compiled are linked in as they are: .incbin
// copies their bytes into .rodata, so the compiler never parses megabytes of
// array initialisers. KVART_BLOB(name, file, skip) defines name[] and
// name_size for file in KVART_DIR from byte skip on (a .bmp is taken from
// byte 14 on: a bitmap resource starts at the info header, without the file
// header).

#include <cstdint>

#define KVART_BLOB(name, file, skip)                                             \
    asm(".pushsection .rodata, \"a\"\n"                                          \
        ".balign 16\n"                                                           \
        ".globl " #name                                                          \
        "\n"                                                                     \
        ".hidden " #name                                                         \
        "\n"                                                                     \
        ".type " #name ", @object\n" #name                                       \
        ":\n"                                                                    \
        ".incbin \"" KVART_DIR "/" file "\", " #skip "\n" #name                  \
        "_end:\n"                                                                \
        ".size " #name ", " #name "_end - " #name                                \
        "\n"                                                                     \
        ".balign 8\n"                                                            \
        ".globl " #name                                                          \
        "_size\n"                                                                \
        ".hidden " #name                                                         \
        "_size\n"                                                                \
        ".type " #name "_size, @object\n" #name                                  \
        "_size:\n"                                                               \
        ".quad " #name "_end - " #name                                           \
        "\n"                                                                     \
        ".size " #name                                                           \
        "_size, 8\n"                                                             \
        ".popsection\n");                                                        \
    extern "C" __attribute__((visibility("hidden"))) const unsigned char name[]; \
    extern "C" __attribute__((visibility("hidden"))) const std::uint64_t name##_size
