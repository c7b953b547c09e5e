-- A scene that comes in a bundle: the scene manager loads it beside the main scene and tells how far it has come.
local Arena = {}

local facade = CorvaneEngine.Facade.SharedInstance()
local tell = print
local loaded = false

function Arena.Start(say)
    tell = say
    say("the scene Arena loads from the bundle arena, beside the main scene")
    facade.SceneManager:LoadScene("arena_scene", "Arena", "arena")
end

function CE.SceneHandler.OnSceneWasAwakened(eventId, data)
    local protocol = CorvaneEngine.SCENE_PROTOCOL
    local id = tonumber(eventId)
    if id == protocol.STARTUP then
        tell("the scene " .. data .. " starts to load")
    elseif id == protocol.PROGRESS then
        local progress = string.match(data, '"progress":([%d%.]+)')
        tell(string.format("the scene Arena has loaded %d%%", math.floor(tonumber(progress) * 100 + 0.5)))
    elseif id == protocol.LOADED then
        loaded = true
        local ground = facade.ObjectManager:GetGroundHeightOnTargetPosition({x = 20, y = 0, z = 0})
        tell("the scene " .. data .. " is in and active (" .. facade.SceneManager:GetActiveScene() ..
                 "); its floor lies at height " .. ground)
    elseif id == protocol.EXCEPTION then
        tell("the scene " .. data .. " could not be loaded")
    end
end

function Arena.Loaded()
    return loaded
end

return Arena
