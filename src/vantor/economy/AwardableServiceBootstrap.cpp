/*
 * Registers the award types, then publishes the award service, fills it with the imported handlers
 * and turns each reward message into a single-item award. The message observer is added last, so
 * handlers are in place before a message can reach the service. Message parameters other than the
 * kind are optional and get defaults.
 */
#include "vantor/economy/AwardableServiceBootstrap.h"

#include "runtime/random/Random.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/messaging/SmartDictionary.h"
#include "vantor/reflection/ImportMarks.h"
#include "vantor/reflection/TypeImporter.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void AwardableServiceBootstrap::RegisterType()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    registry.Register<IAwardableHandler>("Vantor");
    ImportMarks::MarkImportable(registry.Register<BaseAwardableHandler, IAwardableHandler>("Vantor"),
                                ImportableTypeMethod::instantiate);
    registry.Register<IAwarder>("Vantor");
    registry.Register<AwardableService, IAwarder>("Vantor");
    LoadableSystemTypes::Register<AwardableServiceBootstrap, Runtime::Component>();
    LoadableSystemTypes::Register<RewardSystem, AwardableServiceBootstrap>();
}

void AwardableServiceBootstrap::InitializeSystem()
{
    // Runs before the lines below, which hand out and fill Client.
    ClientLoader::InitializeSystem();
    ServiceProvider::DefaultProvider()->AddService<IAwarder>(Client);
    // The import order becomes the handler order, and so decides which handler wins when two
    // accept the same kind.
    for (auto& handler : ReflectionTools::typeImporter().ImportObjects<IAwardableHandler>())
        Client->AddHandler(std::move(handler));
    Messenger::RegisterObserver(MessageGiveReward, *this,
                                [this](SmartDictionary& parameters) { OnGiveReward(parameters); });
}

void AwardableServiceBootstrap::OnGiveReward(SmartDictionary& parameters)
{
    const auto kind = parameters.GetValue<std::optional<std::string>>(ParamKind);
    // Without a kind the message is dropped silently: nothing is granted and Awarded is not
    // raised. A missing quantity does not stop it; the item is then awarded with 0.
    if (!kind || kind->empty())
        return;
    Awardable item(HashedString(*kind), parameters.GetValue<double>(ParamQuantity, 0.0));
    if (const auto text = parameters.GetValue<std::optional<std::string>>(ParamComponents); text && !text->empty())
    {
        // Every ',' and ';' separates; empty pieces stay, nothing is trimmed.
        Awardable::Components components(1, std::string());
        // Starting from one empty piece gives one piece more than there are separators: "red,;5"
        // becomes "red", "" and "5". Missing or empty text never gets here and leaves the
        // components absent.
        for (const char c : *text)
        {
            if (c == ',' || c == ';')
                components.emplace_back(std::string());
            else
                *components.back() += c;
        }
        item.components = std::move(components);
    }
    // A missing reason stays none, while a missing source or transaction is filled in, so each
    // message without a transaction gets an identifier of its own.
    const auto reason = parameters.GetValue<std::optional<std::string>>(ParamReason);
    const auto source = parameters.GetValue<std::optional<std::string>>(ParamSource).value_or("OnGiveReward");
    const auto transaction =
        parameters.GetValue<std::optional<std::string>>(ParamTransaction).value_or(Runtime::Random::NewGuid());
    Client->Award({item}, reason, source, transaction);
}

} // namespace Vantor
