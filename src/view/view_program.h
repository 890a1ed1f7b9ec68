// The program vexa-view: loads an equation as vexa loads it, parses the
// modules of the product and writes its collaboration page, one
// self-contained HTML file, writing nothing else.
#pragma once

namespace vexa {

// The run of vexa-view on its command line; the exit code: 0 when the
// page was written and no error was reported, else 1.
int runView(int argc, char** argv);

}  // namespace vexa
