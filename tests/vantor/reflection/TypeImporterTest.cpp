/*
 * Registers a small family of classes under one module name, marks them in the different ways the
 * importer knows, and checks which types, objects and ids come out. The type registry is shared by
 * the whole process and filled once, while each test gets its own world, which the importer points
 * at between SetUp and TearDown. The order of registration is part of the setup, because two
 * classes claim the same id on purpose.
 */
#include "vantor/VantorTesting.h"
#include "vantor/reflection/TypeActivator.h"

#include <gtest/gtest.h>

namespace
{

using namespace Vantor;
using Runtime::TypeRegistry;

class IPart
{
public:
    virtual ~IPart() = default;
    virtual int Number() const = 0;
};

// Marked on the abstract base only: the concrete class is imported with the base's method.
class AbstractPart : public Runtime::Component, public IPart
{};

class ScenePart : public AbstractPart
{
public:
    int Number() const override { return 1; }
};

class FreshPart : public Base::Object, public IPart
{
public:
    int Number() const override { return 2; }
};

// Derives from an importable class but is registered under a module that is not marked, so it must
// be missing from the scan and from the imported IPart objects.
class StrayPart : public FreshPart
{};

class DynamicNumber : public Base::Object
{
public:
    // Pure, so that the class is abstract without a method for its subclasses to override. The
    // subclasses' destructors still call it, which is why it has a body below.
    ~DynamicNumber() override = 0;
    std::string argument;
};

DynamicNumber::~DynamicNumber() = default;

class ConstantNumber : public DynamicNumber
{};

// Has a constructor that takes a text, so a test can see the argument arrive in the object, and
// can make construction fail by passing "bad".
class CyclingAbsolute : public DynamicNumber
{
public:
    CyclingAbsolute() = default;
    explicit CyclingAbsolute(std::string text)
    {
        if (text == "bad")
            throw Base::FormatError("bad rule");
        argument = std::move(text);
    }
};

class Unnamed : public DynamicNumber
{};

class Later : public DynamicNumber
{};

class TypeImporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VantorTesting::RegisterTypes();
        ReflectionTools::typeImporter().SetWorld(&world);
        auto& registry = TypeRegistry::Instance();
        // The registrations outlive the fixture, so later tests must not repeat them. The world is
        // set above this return because it is new for each test.
        if (registry.Find<IPart>())
            return;
        registry.Register<IPart>("VantorTest");
        const auto& abstract = registry.Register<AbstractPart, Runtime::Component, IPart>("VantorTest");
        ImportMarks::MarkImportable(abstract, ImportableTypeMethod::findInScene);
        registry.Register<ScenePart, AbstractPart>("VantorTest");
        ImportMarks::MarkImportable(registry.Register<FreshPart, IPart>("VantorTest"),
                                    ImportableTypeMethod::instantiate);

        const auto& number = registry.Register<DynamicNumber>("VantorTest");
        ImportMarks::MarkImportable(number, ImportableTypeMethod::typeOnly);
        // Registered before the rule, yet scanned after it.
        ImportMarks::MarkActivatorID(registry.Register<ConstantNumber, DynamicNumber>("VantorTest"), "Constant");
        const auto& rule = registry.Register<CyclingAbsolute, DynamicNumber>("VantorTest");
        ImportMarks::MarkActivatorID(rule, "CyclingAbsolute");
        TypeConstructors::Add<CyclingAbsolute, std::string>(rule);
        // With no id given, the class answers to its own name, as the activator test shows with
        // "Unnamed".
        ImportMarks::MarkActivatorID(registry.Register<Unnamed, DynamicNumber>("VantorTest"), std::nullopt);
        // The same id as the constant: the later class wins.
        ImportMarks::MarkActivatorID(registry.Register<Later, DynamicNumber>("VantorTest"), "Constant");
        registry.Register<StrayPart, FreshPart>("Unmarked");
        ImportMarks::MarkAssembly("VantorTest");
    }

    // The world is a member and dies after this call, so the importer has to let go of its pointer
    // first.
    void TearDown() override { ReflectionTools::typeImporter().SetWorld(nullptr); }

    Runtime::World world;
};

TEST_F(TypeImporterTest, ImportsConcreteClassesOfMarkedModulesInScanOrder)
{
    std::vector<std::string> names;
    // The number is the import method: the expected list shows 0 for instantiate, 1 for
    // findInScene and 2 for typeOnly.
    for (const auto& [type, mark] : ReflectionTools::typeImporter().GetImportableTypes())
        names.push_back(type->name + ":" + std::to_string(static_cast<int>(mark.method)));
    // The abstract classes and the interface are left out; the listed names come in the framework's order.
    EXPECT_EQ(names, (std::vector<std::string>{"CyclingAbsolute:2", "ConstantNumber:2", "ScenePart:1", "FreshPart:0",
                                               "Unnamed:2", "Later:2"}));
}

TEST_F(TypeImporterTest, InstantiatesAFreshObjectForEveryImportAndFindsOnlyActiveSceneObjects)
{
    auto& importer = ReflectionTools::typeImporter();
    auto shown = world.CreateObject("shown");
    shown->AddComponent<ScenePart>();
    auto hidden = world.CreateObject("hidden");
    hidden->AddComponent<ScenePart>();
    // The component on the inactive object must not be found, so two imports are left: the shown
    // ScenePart and a new FreshPart.
    hidden->SetActive(false);

    const auto first = importer.ImportObjects<IPart>();
    const auto second = importer.ImportObjects<IPart>();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[0], second[0]) << "the same scene component";
    EXPECT_NE(first[1], second[1]) << "a new instance each time";
    EXPECT_NE(dynamic_cast<FreshPart*>(first[1].get()), nullptr);

    world.Destroy(*shown);
    // With the shown object gone only the new FreshPart remains; the hidden ScenePart does not
    // take the free place.
    EXPECT_EQ(importer.ImportObjects<IPart>().size(), 1u);
}

TEST_F(TypeImporterTest, TypeOnlyClassesGiveTypesAndNoObjects)
{
    auto& importer = ReflectionTools::typeImporter();
    EXPECT_TRUE(importer.ImportObjects<DynamicNumber>().empty());
    // ConstantNumber, CyclingAbsolute, Unnamed and Later. Sharing the id "Constant" costs neither
    // of the two its place here, since ids matter to the activator and not to the type list.
    EXPECT_EQ(importer.ImportTypes<DynamicNumber>().size(), 4u);
    // The IPart classes are marked to give objects, so asking for their types throws instead of
    // giving an empty list.
    EXPECT_THROW(importer.ImportTypes<IPart>(), Base::CastError);
}

TEST_F(TypeImporterTest, ActivatorCreatesByIdAndLogsWhatItCannotCreate)
{
    VantorTesting::LogCapture log;
    TypeActivator<DynamicNumber> activator;

    EXPECT_NE(dynamic_cast<Later*>(activator.CreateInstance("Constant").get()), nullptr);
    EXPECT_NE(dynamic_cast<Unnamed*>(activator.CreateInstance("Unnamed").get()), nullptr);
    // An explicit id replaces the class name, so the name alone no longer finds the class.
    EXPECT_EQ(activator.CreateInstance("ConstantNumber"), nullptr);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "Unknown DynamicNumber type \"ConstantNumber\""));

    const auto rule = activator.CreateInstance("CyclingAbsolute", std::string("7d"));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->argument, "7d");
    // Emptied so that the next check sees only what the failing constructor logs.
    log.Clear();
    EXPECT_EQ(activator.CreateInstance("CyclingAbsolute", std::string("bad")), nullptr);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "bad rule"));
    EXPECT_EQ(activator.CreateInstance("Unnamed", std::string("text")), nullptr) << "no such constructor";
}

} // namespace
