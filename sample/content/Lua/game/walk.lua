-- A unit crosses the field of the main scene, where a rock stands in its way: the path goes around the rock, and the
-- unit walks it with the clock.
local Walk = {}

local H = Game.ExpressionHelper
local FROM = {x = -4, y = 0, z = 0}
local TO = {x = 4, y = 0, z = 0}
local unit = nil
local arrived = nil

local function tenths(v)
    local rounded = math.floor(v * 10 + 0.5) / 10
    if rounded == 0 then
        rounded = 0 -- not "-0.0"
    end
    return string.format("%.1f", rounded)
end

local function point(p)
    return "(" .. tenths(p.x) .. ", " .. tenths(p.z) .. ")"
end

function Walk.Start(say)
    local corners = H.FindPathFromNaveMesh(FROM, TO)
    local text = {}
    for i, corner in ipairs(corners) do
        text[i] = point(corner)
    end
    say("the path from " .. point(FROM) .. " to " .. point(TO) .. " goes around the rock: " .. table.concat(text, " "))
    local straight = H.GetCanMoveMaxDistancePosition(FROM, {x = -5, y = 0, z = 0}, 9, 9, 0.5, -9, -9)
    say("walking straight at the rock, a unit stops at " .. point(straight))

    unit = H.GetObjByName("unit"):GetComponent("PathAgentController")
    unit:SetSpeed(10)
    unit:SetRadius(0.5)
    unit:SetObjectData(1, 1, 1)
    unit:SearchPath(TO)
end

function Walk.Report(say)
    if unit == nil then
        return
    end
    local agent = unit.pathAgent
    if agent.reachedEndOfPath then
        arrived = point(agent.position)
        say("the unit has arrived at " .. arrived)
        -- The neighbour query's point lies on the ground plane: its x and y are the ground's x and z.
        local objects = CorvaneEngine.Facade.SharedInstance().ObjectManager
        local near = objects:GetRVONearestList({x = TO.x, y = TO.z, z = 0}, 0, 1, -1, {1}, nil)
        local ids = {}
        for i, found in ipairs(near) do
            ids[i] = found.objectID
        end
        say("units of camp 1 within 1 m of the goal: " .. table.concat(ids, ", "))
    else
        say("the unit walks, now at " .. point(agent.position))
    end
end

-- Where the unit arrived, once a report has seen it there; none before.
function Walk.Arrived()
    return arrived
end

return Walk
