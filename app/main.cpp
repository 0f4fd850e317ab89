#include "app/application.h"

int main(int argc, char** argv) {
    PelunarApplication app(argc, argv);
    return app.run();
}
