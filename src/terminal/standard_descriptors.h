#pragma once
// Standard input, output and error as the program finds them at start.

namespace quorvel {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, before anything else gets
// a descriptor: otherwise the first pipe or file opened would take its number and be read as
// the keyboard or written as the screen. Standard input then reads as empty (end of input).
// Standard output and error are opened for reading only, so that a write to them fails as it
// would on the closed descriptor and the program reports it instead of writing into nothing.
void openClosedStandardDescriptors();

}  // namespace quorvel
