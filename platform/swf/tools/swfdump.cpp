// swfdump FILE: prints the header and every tag of a SWF file as a tree.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/swf/reader.h"
#include "platform/swf/tools/dump.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: swfdump FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "swfdump: cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto movie = swf::read_movie(bytes);
    if (!movie.ok()) {
        std::fprintf(stderr, "swfdump: %s: %s\n", argv[1], movie.error().describe().c_str());
        return 1;
    }
    std::fputs(swf::dump::describe_movie(*movie).c_str(), stdout);
    return 0;
}
