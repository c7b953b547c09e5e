// The sample's player: the headless player with the sample's own components.

#include "Run.h"
#include "native/SampleTypes.h"

int main(int argc, char** argv)
{
    return Player::Run(argc, argv, "zentha-sample", &Sample::RegisterTypes);
}
