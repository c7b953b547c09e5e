// The headless player: runs a package's first scene frame by frame until the frame count, a quit from the game or a
// signal ends it, always through the orderly shutdown.

#include "Run.h"

int main(int argc, char** argv)
{
    return Player::Run(argc, argv, "zentha");
}
