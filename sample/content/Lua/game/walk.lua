-- A unit crosses the field of the main scene, where a rock stands in its way: the path goes around the rock, and the
-- unit walks it with the clock.
local Walk = {}

local H = Game.ExpressionHelper
local FROM = {x = -4, y = 0, z = 0}
local TO = {x = 4, y = 0, z = 0}
local unit = nil

local function point(p)
    return string.format("(%.1f, %.1f)", p.x, p.z)
end

-- The unit's mover, when the scripts can reach the components of a scene object in this build.
local function findUnit()
    local ok, found = pcall(function()
        return H.GetObjByName("unit"):GetComponent("PathAgentController")
    end)
    if ok then
        return found
    end
    return nil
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

    unit = findUnit()
    if unit == nil then
        say("the unit's mover is out of the scripts' reach in this build, so it stays where it is")
        return
    end
    unit:SetSpeed(6)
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
        say("the unit has arrived at " .. point(agent.position))
    else
        say("the unit walks, now at " .. point(agent.position))
    end
end

return Walk
