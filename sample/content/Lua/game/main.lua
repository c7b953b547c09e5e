-- The sample game: says what it reaches, step by step, then ends the run itself.
local facade = CorvaneEngine.Facade.SharedInstance()
local ticks = 0
local results = 0

local function say(text)
    print("sample: " .. text)
end

local function finish()
    if ticks >= 3 and results >= 2 then
        say("done; asking the application to quit")
        Runtime.Application.Quit()
    end
end

function CE.Director.OnStartup()
    say("the scripts run, read from the scrambled bundles")
    say("the data folder is " .. CorvaneEngine.Resource.DATA_PATH)
    say("envconf says FrameRate=" .. tostring(CorvaneEngine.Environment.GetGlobalEnv("FrameRate")))
    facade.ResourceManager:LoadTextAssetAsync("greeting", "greetings", {"hello"}, nil, false)
    local sdk = CorvaneEngine.SdkManager.Instance
    if sdk:IsOnceLanch() then
        say("first launch: the intro video plays")
    else
        say("the intro was seen on an earlier run")
    end
    sdk:PlayStartVideo()
    first = facade.TimerManager:Schedule(1, 3)
end

function CE.ResourceHandler.OnResourceWasAwakened(id, assets)
    say(id .. " from the bundle greetings: " .. assets[1].text)
end

function CE.TimerHandler.OnSchedule(session)
    ticks = ticks + 1
    say("timer " .. session .. ", tick " .. ticks .. " at frame " .. facade.TimerManager.FrameCount)
    if ticks == 1 then
        local sdk = CorvaneEngine.SdkManager.Instance
        say("buying the gift com.zorvik.morthaven.onceGift06")
        sdk:StartPurchase("com.zorvik.morthaven.onceGift06", "gift06", "order-1")
        say("watching a rewarded video for the shop")
        sdk:StartRewardedVideo("shop")
    end
    finish()
end

-- Every payment and rewarded video ends here, as one '|'-separated text.
function CE.FUNCTION.SDK_MANAGER.ExtendFuncCallBack(text)
    say("the SDK reports " .. text)
    results = results + 1
    finish()
end

function CE.Director.OnShutdown()
    say("shutting down after " .. ticks .. " ticks")
end
