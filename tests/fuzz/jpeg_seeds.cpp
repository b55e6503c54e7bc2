/*
 * Writes baseline, progressive and grey JPEG seeds into the folder named on the command line.
 */
#include "tests/fuzz/picture_seeds.h"

int main(int argc, char** argv) { return qorfuzz::WriteSeeds(argc, argv, qorfuzz::PictureSeeds(CXIMAGE_FORMAT_JPG)); }
