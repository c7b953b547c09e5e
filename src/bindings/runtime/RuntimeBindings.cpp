#include "bindings/Bindings.h"
#include "runtime/Application.h"
#include "runtime/io/WebRequest.h"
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
    runtime.Class<Runtime::WebRequest>("WebRequest")
        .Property<&Runtime::WebRequest::Url>("url")
        .Property<&Runtime::WebRequest::Method>("method")
        .Property<&Runtime::WebRequest::IsDone>("isDone")
        .Property<&Runtime::WebRequest::Error>("error")
        .Property<&Runtime::WebRequest::ResponseCode>("responseCode")
        .Property<&Runtime::WebRequest::Text>("text")
        .Property<&Runtime::WebRequest::Data>("data");
}

} // namespace Bindings
