#pragma once
// The scripted sessions the output benchmarks replay, as the keys typed ('\n' is Enter, '\b'
// Backspace). Every design ends with Enter on its result screen and an answer on the closing
// screen.

namespace quorvel::bench {

struct Session {
  const char* name;
  const char* keys;
};

// A short session: the main menu, a refused 9, a 2nd-order Butterworth low-pass with an
// edited C reply, the closing screen, a multiple-feedback band-pass, the information screen
// and the end from its closing screen.
inline constexpr Session kShortSession{
    "short",
    "9\n"
    "1\n1\n1 000\b\b\b\b\b.01\n1000\n2\n\n0\n"
    "3\n1\n.01\n1000\n2\n5\n\n0\n"
    "5\n\n1\n"};

// Through every family: each low-pass, high-pass and band-pass type, the band-reject design
// and the information screen; the last 0 ends the run at the main menu.
inline constexpr Session kLongSession{
    "every family",
    "1\n1\n.01\n1000\n2\n\n0\n"         // low-pass, 2nd-order Butterworth, gain 2
    "1\n2\n.01\n1000\n1\n2\n\n0\n"      // low-pass, 2nd-order Chebyshev, 1 dB, gain 2
    "1\n3\n.01\n1000\n4\n\n0\n"         // low-pass, 4th-order Butterworth, gain 4
    "1\n4\n.01\n1000\n2\n36\n\n0\n"     // low-pass, 4th-order Chebyshev, 2 dB, gain 36
    "2\n1\n.1\n500\n1\n\n0\n"           // high-pass, 2nd-order Butterworth, gain 1
    "2\n2\n.1\n500\n.5\n6\n\n0\n"       // high-pass, 2nd-order Chebyshev, .5 dB, gain 6
    "2\n3\n.1\n500\n36\n\n0\n"          // high-pass, 4th-order Butterworth, gain 36
    "2\n4\n.1\n500\n3\n100\n\n0\n"      // high-pass, 4th-order Chebyshev, 3 dB, gain 100
    "3\n1\n.01\n1000\n2\n5\n\n0\n"      // band-pass, multiple feedback, gain 2, Q 5
    "3\n2\n.01\n1000\n4\n20\n\n0\n"     // band-pass, positive feedback, gain 4, Q 20
    "4\n.01\n1000\n6\n10\n\n0\n"        // band-reject, gain 6, Q 10
    "5\n\n0\n"                          // program information
    "1\n1\n1 000\b\b\b\b\b.01\n1000\n2\n\n0\n"  // a reply edited with Backspace
    "0\n"};

}  // namespace quorvel::bench
