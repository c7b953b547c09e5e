-- The sample game: says what it reaches, step by step, then ends the run itself.
local facade = CorvaneEngine.Facade.SharedInstance()
local ticks = 0

local function say(text)
    print("sample: " .. text)
end

function CE.Director.OnStartup()
    say("the scripts run, read from the scrambled bundles")
    say("the data folder is " .. CorvaneEngine.Resource.DATA_PATH)
    say("envconf says FrameRate=" .. tostring(CorvaneEngine.Environment.GetGlobalEnv("FrameRate")))
    facade.ResourceManager:LoadTextAssetAsync("greeting", "greetings", {"hello"}, nil, false)
    first = facade.TimerManager:Schedule(1, 3)
end

function CE.ResourceHandler.OnResourceWasAwakened(id, assets)
    say(id .. " from the bundle greetings: " .. assets[1].text)
end

function CE.TimerHandler.OnSchedule(session)
    ticks = ticks + 1
    say("timer " .. session .. ", tick " .. ticks .. " at frame " .. facade.TimerManager.FrameCount)
    if ticks == 3 then
        say("done; asking the application to quit")
        Runtime.Application.Quit()
    end
end

function CE.Director.OnShutdown()
    say("shutting down after " .. ticks .. " ticks")
end
