// A small demo for the tests of whole runs: the focus entity, entity 1, goes back and forth
// between the box and the sphere of TwoAreaLevel, one block each way, so that every block
// makes a cut.
#pragma once

#include <string>

// A box with a P line and a view point, and a sphere with its own P line.
inline const std::string TwoAreaLevel = "P (100,200,64) V (100,400,0)\r\nC (0,0,0) (256,512,128)\r\n"
                                        "P (800,260,120)\r\nO (900,260,40) 150\r\n";

inline std::string TwoAreaDemo(int blocks)
{
    std::string ls;
    for (int block = 0; block < blocks; ++block)
        ls += "block {\r\n time " + std::to_string(block) + ".5;\r\n updateentity {\r\n"
              "  entity 1;\r\n  origin_x " + std::to_string(block % 2 ? 100 : 850) + ";\r\n"
              "  origin_y 260;\r\n  origin_z 60;\r\n }\r\n}\r\n";
    return ls;
}
