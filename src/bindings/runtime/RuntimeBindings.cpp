#include "bindings/Bindings.h"
#include "runtime/Application.h"
#include "script/Class.h"

namespace Bindings
{

namespace
{
// The application is a process-wide fact for scripts, never an object they hold.
class ApplicationBinding : public Base::Object
{};
} // namespace

void BindRuntime(Script::State& state)
{
    Script::Namespace runtime(state, "Runtime");
    runtime.StaticClass<Runtime::Application>("Application").Static<&Runtime::Application::Quit>("Quit");
}

} // namespace Bindings
