-- The second level's script: only the resource server has it, so it runs only after the hot update and the restart.
local greeting = {}

function greeting.Text()
    return "the updated script runs, brought by the hot update"
end

return greeting
