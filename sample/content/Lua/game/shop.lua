-- The shop: a list of goods, each row with its icon, which the rows' loaders fetch from the bundle "icons".
local shop = {}

local GOODS = {
    {name = "Sword", icon = "sword"},
    {name = "Shield", icon = "shield"},
    {name = "Potion", icon = "potion"},
}

local Helper = Game.LuaUiDelegateHelper
local list = nil
local adapters = {}
local opened = nil

-- Shows the goods; `say` prints a line of the sample.
function shop.Show(say)
    local gui = CorvaneEngine.Facade.SharedInstance().GuiManager
    local goods = gui:CreateObject("shop", "Goods")
    UiKit.GRoot.inst():AddChild(goods)
    list = goods:GetChild("list")
    -- The first row is a wide one; the rest take the list's default row.
    adapters.provider = Helper.CreateUiLuaDelegateListItemProvider(function(index)
        if index == 0 then
            return "ui://shop/WideRow"
        end
    end)
    adapters.renderer = Helper.CreateUiLuaDelegateListItemRenderer(function(index, row)
        local good = GOODS[index + 1]
        row:GetChild("title").text = good.name
        -- An icon url: the resource id under which it is delivered, the bundle and the asset.
        row:GetChild("icon").url = "shop_" .. good.icon .. "/icons/" .. good.icon
    end)
    list.itemProvider = adapters.provider.callback
    list.itemRenderer = adapters.renderer.callback
    list.numItems = #GOODS
    goods:GetTransition("open"):Play(Helper.CreateUiLuaDelegateTransitionPlayCompleteCallBack(function()
        opened = list.numItems
        say("the shop has opened with " .. list.numItems .. " goods")
    end).callback)
end

-- Prints each row with the size of the icon that its loader shows by now.
function shop.Report(say)
    if not list then
        return
    end
    for index, row in ipairs(list.children) do
        local icon = row:GetChild("icon")
        local texture = icon.texture
        local shown = texture and (texture.width .. "x" .. texture.height) or (icon.errorState and "failed" or "loading")
        say("shop row " .. index .. ": " .. row:GetChild("title").text .. ", " .. row.height .. " high, icon " .. shown)
    end
    for _, adapter in pairs(adapters) do
        Helper.DisposeDelegate(adapter)
    end
end

-- The number of goods once the shop has opened; none before.
function shop.Shown()
    return opened
end

return shop
