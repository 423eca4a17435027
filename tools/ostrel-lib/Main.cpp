// ostrel-lib: the editor's library files on the command line. See LibCommand.h.
#include "tools/ostrel-lib/LibCommand.h"

#include <iostream>

int main (int argc, char* argv[])
{
    // The build's one version number, as the about panel and the package show it.
    if (argc == 2 && juce::String (argv[1]) == "--version")
        return finishOutput (juce::String ("ostrel-lib ") + JucePlugin_VersionString + "\n", 0, std::cout, std::cerr);

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    juce::String out, err;
    const int status = runLibCommand (args, out, err);
    std::cerr << err.toStdString();
    return finishOutput (out, status, std::cout, std::cerr);
}
