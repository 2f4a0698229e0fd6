// The entry point: runs the application type.
#include "app/TallwickApp.h"

int main(int argc, char **argv)
{
    TallwickApp app(argc, argv);
    return app.run();
}
