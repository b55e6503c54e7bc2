/*
 * Writes three small ini texts as seeds, covering CRLF and bare LF line ends, a key ahead of the
 * first section header, an empty value and a number below the 32-bit range.
 */
#include "tests/fuzz/seeds.h"

namespace {
qortest::Bytes Text(const char* s) { return qortest::Bytes(s, s + std::char_traits<char>::length(s)); }
}  // namespace

int main(int argc, char** argv) {
    return qorfuzz::WriteSeeds(argc, argv,
                               {{"levels.ini", Text("DATA=L1\r\n[DATA]\r\nL1=level1.lvl\r\nD1=600\r\nL2=level2.lvl\r\n")},
                                {"lf.ini", Text("[DATA]\nD1=-2147483649\nL1=\n")},
                                {"sections.ini", Text("A=B\r\n[A]\r\nX=1\r\n[B]\r\nB=  +42\r\n")}});
}
