-- What the session scripts of the Ardour tests share: the engine on Ardour's dummy backend, a
-- session in the run's folder, plug-ins in a track, the transport, the shared memory of our Lua
-- plug-ins, and the verdict. Loaded by ardour7-lua through dofile; ardour_play.sh passes the
-- run's folder as arg[1].

local S = {}
S.work = arg[1]
S.failures = 0

function S.fail (text)
	S.failures = S.failures + 1
	print ("FAIL: " .. text)
end

function S.check (ok, text)
	if not ok then S.fail (text) end
	return ok
end

-- The dummy backend at a fixed rate and block, running faster than real time.
function S.start_engine (rate, block)
	local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
	assert (backend, "the dummy backend is not available")
	backend:set_driver ("50x Speed")
	backend:set_device_name ("Silence")
	backend:set_sample_rate (rate)
	backend:set_buffer_size (block)
	assert (AudioEngine:start (false) == 0, "the engine did not start")
	S.rate = rate
end

function S.create (name)
	assert (create_session (S.work .. "/" .. name, name, S.rate), "no session " .. name)
end

function S.load (name)
	assert (load_session (S.work .. "/" .. name, name), "session " .. name .. " did not load")
end

function S.save ()
	Session:save_state ("", false, false, false)
end

-- Adds the plug-in called name (of an ARDOUR.PluginType) to route; index -1 is the end of the
-- chain, after the fader. Returns the processor.
function S.add (route, name, type, index)
	local p = ARDOUR.LuaAPI.new_plugin (Session, name, type, "")
	assert (not p:isnil (), "no plug-in " .. name)
	assert (route:add_processor_by_index (p, index, nil, true) == 0, name .. " was not added")
	return p
end

-- Rolls the transport from 0 until it has passed the sample `until_sample`, then stops it.
function S.roll (until_sample)
	Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
	Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
	local waited = 0
	while Session:transport_sample () < until_sample do
		sleep (0.02)
		waited = waited + 0.02
		assert (waited < 30, "the transport did not roll")
	end
	Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	while Session:transport_rolling () do sleep (0.02) end
end

-- The shared memory of one of our Lua plug-ins: its integer at index i (from 0).
function S.shmem (processor)
	local shm = processor:to_insert ():plugin (0):to_luaproc ():shmem ()
	return function (i) return shm:to_int (0):array ()[i + 1] end
end

-- The events our event log plug-in took, in the order Ardour handed them over: each with its
-- sample, its kind ("on", "off", "controller" or "other"), its key and a line that shows it.
function S.events (log)
	local events = {}
	for n = 0, log (0) - 1 do
		local at, status, key, velocity = log (1 + 4 * n), log (2 + 4 * n), log (3 + 4 * n), log (4 + 4 * n)
		local message = status & 0xF0
		local kind = (message == 0x90 and velocity > 0) and "on" or (message == 0x80 or message == 0x90) and "off"
			or message == 0xB0 and "controller" or "other"
		events[#events + 1] = { at = at, kind = kind, key = key, text = string.format ("%d %02X %d %d", at, status, key, velocity) }
	end
	return events
end

-- Ends the run, the session closed: the runner takes this line for the sign that the script ran
-- to its end.
function S.finish ()
	print (S.failures == 0 and "ardour run: passed" or "ardour run: failed")
end

return S
