/*
 * Binds a small C++ class tree to Lua and drives it from script chunks. The fixture registers the
 * classes in a fresh interpreter for each test; Run hands a chunk its object through the global
 * `it`, and Caught returns the message of the error a chunk raises. The tests cover calls,
 * properties, callbacks, object identity and lifetime, and above all that wrong use ends as a Lua
 * error with a precise message. Many of them compare whole messages, so the wording and the class
 * and member names in it are part of what is checked.
 */
#include "script/Class.h"

#include "script/LuaError.h"

#include <boost/describe/enum.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace Runtime
{

enum class Facing
{
    // Scripts see these names as 0, 1 and 2. The trailing underscore is needed because `default`
    // is a C++ keyword, and scripts read the enumerator as `default`, without it.
    north,
    south,
    default_,
};
// The description is what lets the binding list the enumerators by name, so a new one has to be
// added here as well.
BOOST_DESCRIBE_ENUM(Facing, north, south, default_)

struct Named
{
    // A second base that is not a Base::Object. A Circle seen as Named has another address than
    // the same Circle seen as Shape, which the identity test relies on.
    virtual ~Named() = default;
    virtual std::string Title() const = 0;
};

class Shape : public Base::Object
{
public:
    int Grow(int by) { return m_size += by; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    // Only marks the object as dead. The memory stays as long as a pointer holds it, so a script
    // can still have a handle to it and must get an error on use.
    void Destroy() { SetAlive(false); }
    void Fail() const { throw Base::InvalidStateError("the shape is stuck"); }
    static int Count() { return 3; }
    static int Limit() { return limit; }
    static void SetLimit(int value) { limit = value; }
    static std::shared_ptr<Shape> Make() { return std::make_shared<Shape>(); }

    std::string label = "plain";
    const std::string kind = "shape";
    int m_size = 1;
    // Shared by the whole process rather than by one interpreter, so a value written by a script
    // stays after the test that wrote it.
    static inline int limit = 10;
};

class Circle : public Shape, public Named
{
public:
    Circle() = default;
    explicit Circle(double radius) : radius(radius) {}
    std::string Title() const override { return "circle"; }
    // With 3 as the factor the results are exact in a double, so tests can compare them for
    // equality: radius 3 gives 27.
    double Area() const { return radius * radius * 3; }
    std::string Describe(const std::string& prefix) const { return prefix + Title(); }
    // Unlike the form with one argument, this one leaves out the title: 'b' and 3 give "bbb". The
    // results therefore show which overload was chosen.
    std::string Describe(const std::string& prefix, int times) const
    {
        std::string text;
        for (int at = 0; at < times; ++at)
            text += prefix;
        return text;
    }
    Facing Face(Facing facing) const { return facing; }
    // The return type hides the real class, so the binding has to find it from the object itself.
    static std::shared_ptr<Shape> AsShape(std::shared_ptr<Circle> circle) { return circle; }
    void OnChange(std::function<int(int)> handler) { m_handler = std::move(handler); }
    // Without a handler the result is -1, which the doubling handler in the tests does not give
    // for the whole numbers they pass.
    int Change(int value) const { return m_handler ? m_handler(value) : -1; }

    std::function<int(int)> m_handler;

    double radius = 1;
};

// Registered nowhere, so it arrives as the nearest registered base.
class Ring : public Circle
{};

} // namespace Runtime

namespace
{

using Runtime::Circle;
using Runtime::Shape;

// Operations that a binding adds to a class it cannot change: the receiver comes first.
int Doubled(Runtime::Shape& shape, int times)
{
    return shape.Size() * 2 * times;
}
int HalfSize(const Runtime::Shape& shape)
{
    return shape.Size() / 2;
}
void SetHalfSize(Runtime::Shape& shape, int half)
{
    // Writes through the public setter, so a half of 4 makes the size 8, and HalfSize then reads 4
    // again.
    shape.SetSize(half * 2);
}

class Binding : public testing::Test
{
protected:
    Binding()
    {
        // The namespace's name becomes the prefix of every class in scripts and in error messages,
        // as in "Runtime.Circle".
        Script::Namespace lua(state, "Runtime");
        lua.Class<Shape>("Shape")
            .Constructor<void()>()
            .Method<&Shape::Grow>("Grow")
            .Method<&Shape::Fail>("Fail")
            .Property<&Shape::Size, &Shape::SetSize>("Size")
            .Field<&Shape::label>("Label")
            .Field<&Shape::kind>("Kind")
            .StaticProperty<&Shape::Limit, &Shape::SetLimit>("Limit")
            .Static<&Shape::Count>("Count")
            .StaticProperty<&Shape::Make>("Fresh")
            .Method<&Doubled>("Doubled")
            .Property<&HalfSize, &SetHalfSize>("Half");
        lua.Class<Runtime::Named>("Named").Method<&Runtime::Named::Title>("Title");
        // Naming both bases lets a Circle use their members without binding them again: Grow and
        // Size come from Shape, Title from Named. Describe is given as two casts because its bare
        // name would be ambiguous, and the binding picks the form by the number of arguments.
        lua.Class<Circle, Shape, Runtime::Named>("Circle")
            .Constructor<void(), void(double)>()
            .Method<&Circle::Area>("Area")
            .Method<static_cast<std::string (Circle::*)(const std::string&) const>(&Circle::Describe),
                    static_cast<std::string (Circle::*)(const std::string&, int) const>(&Circle::Describe)>("Describe")
            .Method<&Circle::Face>("Face")
            .Method<&Circle::OnChange>("OnChange")
            .Method<&Circle::Change>("Change")
            .Static<&Circle::AsShape>("AsShape")
            .Field<&Circle::radius>("radius")
            .Enum<Runtime::Facing>("Facing");
        // The enumeration is reachable both here and inside Circle, as Runtime.Facing and
        // Runtime.Circle.Facing.
        lua.Enum<Runtime::Facing>("Facing");
        // Keeps the name defined, so that calling it or reading from it gives a message about this
        // runtime and not Lua's error about a nil value.
        lua.Unsupported("WebCamTexture");
    }

    // Runs `chunk` with `object` as the global `it`.
    template <class R = void>
    R Run(const std::string& chunk, const std::shared_ptr<Base::Object>& object = nullptr)
    {
        lua_State* L = state.Lua();
        // Each run replaces `it`, with a null object if none is given. A chunk that needs an
        // object from an earlier run has to have stored it under another global name.
        Script::Stack<std::shared_ptr<Base::Object>>::Push(L, object);
        lua_setglobal(L, "it");
        return state.Run<R>(chunk, "chunk");
    }

    // The message of the error that `pcall` caught from `chunk`.
    std::string Caught(const std::string& chunk, const std::shared_ptr<Base::Object>& object = nullptr)
    {
        // If the chunk raises nothing, the assert fails outside the pcall and the failure leaves
        // through Run, so a missing error cannot pass for a message.
        return Run<std::string>("local ok, message = pcall(function() " + chunk +
                                    " end) assert(not ok, 'no error') return message",
                                object);
    }

    Script::State state;
};

TEST_F(Binding, ScriptsCallMethodsAndReadAndWriteProperties)
{
    const auto circle = std::make_shared<Circle>(2.0);
    // The steps build on one circle: the size goes to 5, then 7, and the call through
    // Runtime.Circle.Grow below makes it 8.
    EXPECT_EQ(Run<int>("it.Size = 5 return it:Grow(2)", circle), 7);
    EXPECT_EQ(circle->Size(), 7);
    EXPECT_EQ(Run<double>("it.radius = it.radius + 1 return it:Area()", circle), 27);
    EXPECT_EQ(Run<std::string>("it.Label = 'dotted' return it.Label .. it:Title()", circle), "dottedcircle");
    EXPECT_EQ(Run<std::string>("return it:Describe('a') .. it:Describe('b', 3)", circle), "acirclebbb");
    EXPECT_EQ(Run<int>("return Runtime.Shape.Count() + Runtime.Circle.Count()"), 6);
    EXPECT_EQ(Run<int>("return it:Face(Runtime.Circle.Facing.default)", circle), 2);
    // The first circle gives 4 * 4 * 3 = 48 and the default one, of radius 1, gives 3.
    EXPECT_EQ(Run<double>("return Runtime.Circle(4):Area() + Runtime.Circle():Area()"), 51);
    // Fresh is a property whose getter makes a new shape, so its size is the initial 1 and not
    // that of any shape used before.
    EXPECT_EQ(Run<int>("return Runtime.Shape.Fresh.Size"), 1);
    EXPECT_EQ(Run<int>("return Runtime.Circle.Grow(it, 1)", circle), 8);
    // Limit belongs to Shape but is written through Circle, and both names must reach the same
    // variable: 10 + 1 = 11.
    EXPECT_EQ(Run<int>("Runtime.Circle.Limit = Runtime.Shape.Limit + Runtime.Facing.south return Runtime.Shape.Limit"),
              11);
    EXPECT_EQ(Shape::limit, 11);
    EXPECT_EQ(Run<std::string>("return it.Kind", circle), "shape");
    // A plain function bound on the class takes the receiver first.
    EXPECT_EQ(Run<int>("it.Half = 4 return it:Doubled(3) + it.Half", circle), 52);
    // The receiver is not counted, so the missing `times` is argument 1 although it is the
    // function's second parameter.
    EXPECT_THAT(Caught("it:Doubled()", circle), HasSubstr("Runtime.Circle:Doubled: argument 1: number expected"));
}

TEST_F(Binding, CoroutinesCallBindingsAndStoredCallbacks)
{
    const auto circle = std::make_shared<Circle>();
    // The first resume yields Grow(1) + Change(5) = 2 + 10, and the second returns Grow(10) = 12
    // because the size was already 2.
    EXPECT_EQ(Run<int>(R"(
        local routine = coroutine.wrap(function()
            it:OnChange(function(value) return value * 2 end)
            coroutine.yield(it:Grow(1) + it:Change(5))
            return it:Grow(10)
        end)
        return routine() + routine())",
                       circle),
              2 + 10 + 12);
    // The stored callback outlives the coroutine that gave it, and runs on the main thread.
    EXPECT_EQ(circle->Change(21), 42);
    EXPECT_EQ(Run<int>("return it:Change(4)", circle), 8);
}

TEST_F(Binding, AnObjectArrivesAsItsMostDerivedClassAndIsEqualToItself)
{
    // Ring is not registered, so the script must see a Circle and find Title on it, even after
    // AsShape has returned it as a Shape.
    const auto ring = std::make_shared<Runtime::Ring>();
    EXPECT_EQ(Run<std::string>("return tostring(Runtime.Circle.AsShape(it) == it) .. ' ' .. it:Title()", ring),
              "true circle");
    EXPECT_THAT(Caught("return it:Title()", std::make_shared<Shape>()),
                HasSubstr("Runtime.Shape.Title: no such member"));
    lua_State* L = state.Lua();
    Script::Stack<std::shared_ptr<Runtime::Named>>::Push(L, ring);
    Script::Stack<std::shared_ptr<Shape>>::Push(L, ring);
    // The raw comparison bypasses any __eq metamethod, so both pushes must give the very same Lua
    // value although the two C++ pointers have different types and addresses.
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_pop(L, 2);
}

TEST_F(Binding, MisuseIsALuaErrorNamingClassAndMember)
{
    const auto circle = std::make_shared<Circle>();
    // With a valid receiver the message names the object's own class. With a wrong one it names
    // the class that binds the member, so `it.Grow(5)` reports Runtime.Shape. Methods are written
    // with a colon and properties with a dot.
    const std::pair<const char*, const char*> cases[] = {
        {"it:Grow('x')", "Runtime.Circle:Grow: argument 1: number expected, got string"},
        {"it:Grow(2^40)", "Runtime.Circle:Grow: argument 1: value out of range for int32"},
        {"it.Grow(5)", "Runtime.Shape:Grow: receiver: Runtime.Shape expected, got number"},
        {"it.Grow(Runtime.Shape, 5)", "Runtime.Shape:Grow: receiver: Runtime.Shape expected, got table"},
        {"it:Describe()", "Runtime.Circle:Describe: no form takes 0 arguments"},
        {"it.Size = 'big'", "Runtime.Circle.Size: argument 1: number expected, got string"},
        {"it.Area = 1", "Runtime.Circle.Area: no such member"},
        {"it.Kind = 'x'", "Runtime.Circle.Kind: the property is read-only"},
        {"Runtime.Shape.Limit = 'x'", "Runtime.Shape.Limit: argument 1: number expected, got string"},
        {"it:Fail()", "Runtime.Circle:Fail: the shape is stuck"},
        {"return it.Nothing", "Runtime.Circle.Nothing: no such member"},
        {"Runtime.Circle('wide')", "Runtime.Circle: argument 1: number expected, got string"},
        {"Runtime.Named()", "Runtime.Named: the class cannot be constructed"},
        {"return Runtime.WebCamTexture()", "Runtime.WebCamTexture is not provided by this runtime"},
        {"return Runtime.WebCamTexture.devices", "Runtime.WebCamTexture is not provided by this runtime"},
    };
    for (const auto& [chunk, expected] : cases)
        EXPECT_THAT(Caught(chunk, circle), HasSubstr(expected)) << chunk;
}

TEST_F(Binding, ADestroyedReceiverIsAnErrorNotACrash)
{
    const auto circle = std::make_shared<Circle>();
    // The method is stored as well, to show that the check for a destroyed object is made at the
    // call and not only when the member is looked up.
    Run("held = it grow = it.Grow", circle);
    circle->Destroy();
    EXPECT_THAT(Caught("held:Grow(1)"), HasSubstr("Runtime.Circle:Grow: the object has been destroyed"));
    EXPECT_THAT(Caught("grow(held, 1)"), HasSubstr("Runtime.Circle:Grow: the object has been destroyed"));
    EXPECT_THAT(Caught("return held.Size"), HasSubstr("Runtime.Circle.Size: the object has been destroyed"));
    EXPECT_THAT(Caught("held.radius = 2"), HasSubstr("Runtime.Circle.radius: the object has been destroyed"));
    // tostring is the exception: it describes a destroyed object and raises nothing.
    EXPECT_EQ(Run<std::string>("return tostring(held)"), "Runtime.Circle (destroyed)");
}

// Every member with every kind of receiver and argument, the destroyed object among them: each call either works or
// raises, and the state stays usable.
TEST_F(Binding, NoCallOfAnyMemberWithAnyArgumentsCrashes)
{
    const auto alive = std::make_shared<Circle>();
    const auto dead = std::make_shared<Circle>();
    dead->Destroy();
    lua_State* L = state.Lua();
    // Run sets only `it`, so the destroyed circle gets a global of its own before the chunk
    // starts.
    Script::Stack<std::shared_ptr<Circle>>::Push(L, dead);
    lua_setglobal(L, "dead");
    // The pool holds 19 values, and reading index 20 gives nil, so there are 20 choices for each
    // place. The total of 64000 + 4800 + 1600 = 70400 calls proves that no loop ended early. A
    // value added to the pool changes every 20 in the expected sum.
    EXPECT_EQ(Run<int>(R"(
        local pool = {true, 0, -1, 2^31, 2^63, 0/0, 1/0, '', 'x', {}, {x = 1, y = 2, z = 3}, type, io.stdout,
            coroutine.create(type), it, dead, Runtime.Circle, 1LL, require('ffi').new('int[1]')}
        pool[#pool + 1] = nil
        local count = #pool + 1
        local calls = 0
        local function try(f, ...)
            pcall(f, ...)
            calls = calls + 1
        end
        for _, name in ipairs({'Grow', 'Fail', 'Area', 'Describe', 'Face', 'OnChange', 'Change', 'Title'}) do
            local method = it[name]
            for r = 1, count do for a = 1, count do for b = 1, count do
                try(method, pool[r], pool[a], pool[b])
            end end end
        end
        for _, name in ipairs({'Size', 'Label', 'radius', 'Area', 'Nothing', 1}) do
            for r = 1, count do for v = 1, count do
                try(function() return pool[r][name] end)
                try(function() pool[r][name] = pool[v] end)
            end end
        end
        for a = 1, count do for b = 1, count do
            try(Runtime.Circle, pool[a], pool[b])
            try(Runtime.Circle.AsShape, pool[a], pool[b])
            try(Runtime.Shape.Count, pool[a])
            try(tostring, pool[a])
        end end
        return calls)",
                       alive),
              8 * 20 * 20 * 20 + 6 * 20 * 20 * 2 + 20 * 20 * 4);
    // The calls above left the size at some arbitrary value, so it is set first. An empty stack
    // afterwards shows that the failed calls left nothing behind.
    EXPECT_EQ(Run<int>("it.Size = 1 return it:Grow(1)", alive), 2);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(Binding, AFinaliserThatMeetsAFinalisedObjectGetsAnErrorNotACrash)
{
    // Once the inner block ends, only the proxy's finaliser refers to the circle, so one
    // collection takes both. The finaliser then calls a method on a circle that has already been
    // finalised, and its own pcall stores the message in `seen`.
    EXPECT_EQ(Run<std::string>(R"(
        -- Both die in the same cycle, and the circle, being newer, is finalised first.
        local proxy = newproxy(true)
        local seen
        do
            local circle = Runtime.Circle()
            getmetatable(proxy).__gc = function() seen = select(2, pcall(function() return circle:Area() end)) end
        end
        proxy = nil
        collectgarbage()
        collectgarbage()
        return tostring(seen))"),
              "Runtime.Circle:Area: receiver: Runtime.Circle expected, got a collected Runtime.Circle");
}

TEST_F(Binding, ScriptsKeepAnObjectInMemoryUntilTheyDropIt)
{
    auto circle = std::make_shared<Circle>();
    // A weak pointer watches the object without keeping it alive, so after the reset below only
    // the script's reference counts.
    const std::weak_ptr<Circle> watch = circle;
    Run("held = it", circle);
    circle.reset();
    EXPECT_FALSE(watch.expired());
    Run("held = nil it = nil");
    // Clearing the globals only makes the object collectable. Its shared pointer is released when
    // the collector runs.
    state.Collect();
    EXPECT_TRUE(watch.expired());
}

} // namespace
