// The command `vivezeru5 skewt`: draws one station of a sounding file as a
// skew-T log-p diagram in SVG (its options: the command table).
#pragma once

namespace vivezeru5::skewt {

// Runs the command on the arguments that follow "skewt"; returns the exit
// status: 0 drawn, 3 drawn from a file read with problems, 1 the file or
// station cannot be drawn, 2 usage.
int runSkewTCommand(int argc, char** argv);

}  // namespace vivezeru5::skewt
