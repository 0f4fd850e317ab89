#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/font_warmup.h"

namespace {

// "--version" and "--help" are answered from the plain arguments, before the application
// connects to a display: they work on a server or over ssh, and never start the game.
// Returns the exit code when one of them was given, -1 otherwise.
int answerInformationOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("pelunar %s\n", PELUNAR_VERSION);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "Aufruf: pelunar [--version] [--help]\n"
                "\n"
                "Startet Pelunar, das Buchstabenspiel für die Schulklasse.\n"
                "\n"
                "  --version   gibt die Versionsnummer aus\n"
                "  --help, -h  gibt diese Hilfe aus\n"
                "\n"
                "Die Wörterbücher und die Highscoreliste verwaltet pelunar-admin.\n");
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int answered = answerInformationOptions(argc, argv); answered >= 0)
        return answered;
    FontWarmUp fonts;
    PelunarApplication app(argc, argv);
    return app.run(fonts);
}
